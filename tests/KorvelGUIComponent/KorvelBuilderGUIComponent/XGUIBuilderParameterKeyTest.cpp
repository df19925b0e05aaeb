/*
 * Drives a parameter row through its name editor, type box and default editor and checks what
 * reaches the parameter, the message boxes and the listeners. A test makes a parameter in the
 * fixture's lists, wraps it with xrow, finds the inputs by child type and position, then types or
 * picks and reads the results back. The lists own the parameters and the test body owns the rows,
 * so a row is gone before its parameter. Recorded boxes and event counts add up over a whole test
 * unless it resets them.
 */
#include "XGUIBuilderTestSupport.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderParameterKey.h"

/*  The parameter key row and, through it, the events every builder widget raises. */
namespace buildertest
{
namespace
{
    class XGUIBuilderParameterKeyTest : public XBuilderFixture
    {
    protected:
        XGenericParameterIDDescription* xparameter (int id, KorvelGenericParamType type, const String& name, const String& value)
        {
            return lists.xaddKey (id, type, name, value);
        }

        // The caller owns the row; the window only shows it, and the row leaves the window when it
        // is destroyed. Rows made in one test all land at the same default position, the latest in
        // front.
        std::unique_ptr<XGUIBuilderParameterKey> xrow (XGenericParameterIDDescription* parameter, bool editable = true)
        {
            auto row = std::make_unique<XGUIBuilderParameterKey> (parameter, editable);
            row->XaddComponentListener (&events);
            xshow (*row);
            return row;
        }

        // Counts only direct children that cast to Child, in child order, so index 1 of TextEditor
        // is the second editor whatever labels or boxes stand between. Adding or reordering
        // children of that type in the row shifts what the helpers below return.
        template <typename Child>
        static Child& xchild (Component& row, int index)
        {
            int seen = 0;
            for (auto* child : row.getChildren())
                if (auto* match = dynamic_cast<Child*> (child))
                    if (seen++ == index)
                        return *match;
            // A reference cannot be null, so a missing child ends the test with an exception,
            // which the test framework reports as a failure.
            throw std::runtime_error ("no such child");
        }

        static Label& xidLabel (Component& row)             { return xchild<Label> (row, 0); }
        static TextEditor& xnameEditor (Component& row)     { return xchild<TextEditor> (row, 0); }
        static TextEditor& xdefaultEditor (Component& row)  { return xchild<TextEditor> (row, 1); }
        static ComboBox& xtypeBox (Component& row)          { return xchild<ComboBox> (row, 0); }
    };

    TEST_F (XGUIBuilderParameterKeyTest, ARowShowsTheParameterOneBasedAndTakesItsFixedPlaces)
    {
        auto* parameter = xparameter (0, KorvelGenericParamTypeUInt8, "Channel", "7");
        auto row = xrow (parameter);

        // The parameter's ID 0 is shown as 1.
        EXPECT_EQ (xidLabel (*row).getText(), "1");
        EXPECT_EQ (xnameEditor (*row).getText(), "Channel");
        // Item IDs are the type value plus one, because a ComboBox keeps ID 0 for "nothing
        // selected".
        EXPECT_EQ (xtypeBox (*row).getSelectedId(), KorvelGenericParamTypeUInt8 + 1);
        EXPECT_EQ (xtypeBox (*row).getText(), "Unsigned 8 bit Integer");
        EXPECT_EQ (xtypeBox (*row).getNumItems(), 13);
        EXPECT_EQ (xtypeBox (*row).getItemText (2), "Unsigend 16 bit Integer");
        EXPECT_EQ (xdefaultEditor (*row).getText(), "7");
        EXPECT_EQ (row->getBounds().getWidth(), 660);
        EXPECT_EQ (row->getHeight(), 25);
        // The inputs stand 20 pixels apart: 60 + 200 + 20 = 280, 280 + 140 + 20 = 440, and 440 +
        // 200 + 20 gives the row's width of 660.
        EXPECT_EQ (xnameEditor (*row).getBounds(), Rectangle<int> (60, 0, 200, 20));
        EXPECT_EQ (xtypeBox (*row).getBounds(), Rectangle<int> (280, 0, 140, 20));
        EXPECT_EQ (xdefaultEditor (*row).getBounds(), Rectangle<int> (440, 0, 200, 20));
        EXPECT_EQ (row->XgetParameterIDDataModel(), parameter);
        // The first layout came before anyone listened.
        EXPECT_EQ (events.resized, 0);
    }

    TEST_F (XGUIBuilderParameterKeyTest, AListenerRegisteredTwiceHearsOnceAndARemovedOneNothing)
    {
        auto row = xrow (xparameter (2, KorvelGenericParamTypeString, "Zone", "a"));
        XEvents second;
        row->XaddComponentListener (&events);       // again
        // A null listener must be dropped, as the edits below notify whatever is registered.
        row->XaddComponentListener (nullptr);
        row->XaddComponentListener (&second);

        ASSERT_TRUE (xtypeInto (xnameEditor (*row), "Area"));
        EXPECT_EQ (events.nameChanged, 1);
        EXPECT_EQ (second.nameChanged, 1);
        // The list is indexed by order of adding, not by ID: the parameter with ID 2 stands at 0.
        EXPECT_EQ (lists.keys[0]->XgetName(), "Area");

        row->XremoveComponentListener (&events);
        ASSERT_TRUE (xtypeInto (xnameEditor (*row), "Room"));
        EXPECT_EQ (events.nameChanged, 1);
        EXPECT_EQ (second.nameChanged, 2);

        // The row's own callbacks are the base's empty ones: a child's event changes nothing.
        const auto bounds = row->getBounds();
        row->XguiBuilderComponentResized();
        row->XguiBuilderComponentNameChanged();
        EXPECT_EQ (row->getBounds(), bounds);
        EXPECT_EQ (second.resized, 0);
        EXPECT_EQ (second.nameChanged, 2);
    }

    // Both limits are inclusive: 255 is taken for an unsigned and -128 for a signed 8 bit value.
    // For 300 one box appears, the parameter keeps "7", the editor goes back to "7" and no event
    // is raised.
    TEST_F (XGUIBuilderParameterKeyTest, DefaultValuesAreCheckedAgainstTheTypeAndARefusedOneIsReplacedByTheStoredOne)
    {
        struct Case
        {
            KorvelGenericParamType type;
            const char* stored;
            const char* typed;
            const char* message;    // empty: taken
            const char* shown;
        };
        const Case cases[] = {
            { KorvelGenericParamTypeUInt8, "7", "300", "Value cannot be greater than 255.", "7" },
            { KorvelGenericParamTypeUInt8, "7", "12a", "Value contain non-decimal characters.", "7" },
            { KorvelGenericParamTypeUInt8, "7", "255", "", "255" },
            { KorvelGenericParamTypeInt8, "0", "-128", "", "-128" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.typed);
            // The fixture is shared by all cases. Without the reset the second refusal would find
            // two texts, and the last case would count two default changes instead of one.
            boxes.texts.clear();
            events = {};
            // Each pass adds a fresh parameter, so a value taken in one case cannot become the
            // stored value of the next.
            auto row = xrow (xparameter (0, c.type, "P", c.stored));
            ASSERT_TRUE (xtypeInto (xdefaultEditor (*row), c.typed));

            const bool taken = String (c.message).isEmpty();
            EXPECT_EQ (boxes.texts, taken ? StringArray() : StringArray (c.message));
            EXPECT_EQ (row->XgetParameterIDDataModel()->XgetDefaultValue(), String (taken ? c.typed : c.stored));
            EXPECT_EQ (xdefaultEditor (*row).getText(), String (c.shown));
            EXPECT_EQ (events.defaultChanged, taken ? 1 : 0);
            host.removeChildComponent (row.get());
        }
    }

    TEST_F (XGUIBuilderParameterKeyTest, TypingTheStoredDefaultAgainStoresAndShowsNothing)
    {
        auto row = xrow (xparameter (0, KorvelGenericParamTypeUInt16, "P", "12"));
        ASSERT_TRUE (xtypeInto (xdefaultEditor (*row), "12"));
        EXPECT_TRUE (boxes.texts.isEmpty());
        // Unlike the name editor, which reports being left even without a change, the default
        // editor stays silent when the value is the same.
        EXPECT_EQ (events.defaultChanged, 0);
    }

    TEST_F (XGUIBuilderParameterKeyTest, ATypeChangeKeepsADefaultThatFitsAndClearsOneThatDoesNot)
    {
        auto* hex = xparameter (0, KorvelGenericParamTypeUInt8, "A", "5");
        auto keeps = xrow (hex);
        // xchoose sets the box directly and needs no pointer, so it does not matter that the
        // second row below covers this one.
        xchoose (xtypeBox (*keeps), KorvelGenericParamTypeBinary + 1);
        EXPECT_EQ (hex->XgetDataType(), KorvelGenericParamTypeBinary);
        EXPECT_EQ (hex->XgetDefaultValue(), "5");
        EXPECT_TRUE (boxes.texts.isEmpty());

        auto* text = xparameter (1, KorvelGenericParamTypeString, "B", "abc");
        auto clears = xrow (text);
        xchoose (xtypeBox (*clears), KorvelGenericParamTypeUInt8 + 1);
        EXPECT_EQ (boxes.texts, StringArray ("Value contain non-decimal characters.\n\nClearing old default value."));
        // Clearing leaves "0" for the new integer type, not an empty text.
        EXPECT_EQ (text->XgetDefaultValue(), "0");
        EXPECT_EQ (xdefaultEditor (*clears).getText(), "0");
        // Covers both rows: a default rewritten by a type change is not reported as a default
        // change, so a listener cannot rely on that event alone to follow the value.
        EXPECT_EQ (events.defaultChanged, 0);
    }

    TEST_F (XGUIBuilderParameterKeyTest, EscapeRestoresTheNameAndLeavingWithoutAChangeStillTellsTheScreen)
    {
        auto* parameter = xparameter (0, KorvelGenericParamTypeUInt8, "Gain", "0");
        auto row = xrow (parameter);

        // Escape in place of Return: "Other" stands in the editor but never reaches the parameter,
        // and nobody is told.
        ASSERT_TRUE (xtypeInto (xnameEditor (*row), "Other", "Escape"));
        EXPECT_EQ (xnameEditor (*row).getText(), "Gain");
        EXPECT_EQ (parameter->XgetName(), "Gain");
        EXPECT_EQ (events.nameChanged, 0);

        // The focus moves on to the default editor: the name editor is left unchanged.
        ASSERT_TRUE (GuiTestSupport::takeFocus (xnameEditor (*row)));
        ASSERT_TRUE (GuiTestSupport::takeFocus (xdefaultEditor (*row)));
        ASSERT_TRUE (GuiTestSupport::pumpPosted());
        // The count rises although the name is still "Gain", so the event means that the editor
        // was left, not that the name differs.
        EXPECT_EQ (events.nameChanged, 1);
        EXPECT_EQ (parameter->XgetName(), "Gain");
    }

    TEST_F (XGUIBuilderParameterKeyTest, TheEnabledStateIsFixedAtConstructionAndAReadOnlyRowIsGreyed)
    {
        auto* parameter = xparameter (0, KorvelGenericParamTypeUInt8, "Gain", "0");
        auto row = xrow (parameter);
        // Emptying the name of a row built with one leaves its type and default inputs enabled;
        // the row below, built without a name or known type, has them disabled from the start.
        ASSERT_TRUE (xtypeInto (xnameEditor (*row), ""));
        EXPECT_EQ (parameter->XgetName(), "");
        EXPECT_TRUE (xtypeBox (*row).isEnabled());
        EXPECT_TRUE (xdefaultEditor (*row).isEnabled());

        auto unnamed = xrow (xparameter (1, KorvelGenericParamTypeUnknown, "", ""), true);
        EXPECT_TRUE (xnameEditor (*unnamed).isEnabled());
        EXPECT_FALSE (xtypeBox (*unnamed).isEnabled());
        EXPECT_FALSE (xdefaultEditor (*unnamed).isEnabled());
        // The unknown type has no item, so nothing is selected.
        EXPECT_EQ (xtypeBox (*unnamed).getSelectedId(), 0);

        auto readOnly = xrow (xparameter (2, KorvelGenericParamTypeUInt8, "Fixed", "1"), false);
        // Moved below the other two rows, which end at 10 + 25 = 35.
        xshow (*readOnly, 10, 60);
        for (Component* input : { (Component*) &xnameEditor (*readOnly), (Component*) &xtypeBox (*readOnly),
                                  (Component*) &xdefaultEditor (*readOnly) })
        {
            EXPECT_FALSE (input->isEnabled());
            // The two kinds of input keep their background under different colour IDs, so the box
            // needs its own.
            EXPECT_EQ (xargb (input->findColour (input == &xtypeBox (*readOnly) ? (int) ComboBox::backgroundColourId
                                                                               : (int) TextEditor::backgroundColourId)),
                       xargb (XGUIConstant::C_fieldDisabledColour));
        }
        // On the screen: the right end of each input, clear of its text, in the disabled colour.
        const auto image = GuiTestSupport::snapshot (*readOnly);
        // x 250 lies in the name editor (60 to 260) and x 630 in the default editor (440 to 640);
        // y 10 is the middle of their 20 pixels.
        EXPECT_EQ (GuiTestSupport::pixelAt (image, 250, 10), xargb (XGUIConstant::C_fieldDisabledColour));
        EXPECT_EQ (GuiTestSupport::pixelAt (image, 630, 10), xargb (XGUIConstant::C_fieldDisabledColour));
        // y 22 is below the 20 pixel inputs but inside the 25 pixel row, which paints no
        // background of its own.
        EXPECT_EQ (GuiTestSupport::pixelAt (image, 20, 22), xargb (Colours::transparentBlack));
    }
}
}
