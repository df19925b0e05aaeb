#include "XLuaDriverEditorTestSupport.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"

/*  The definition form of a Lua driver as the designer meets it: fields typed with real keys,
    buttons pressed with the real pointer, the form laid out at the width its panel offers and
    the document sized to hold every parameter row. */
namespace XLuaDriverEditorTest
{
    class XLuaDriverEditorTest : public XLuaDriverEditorFixture
    {
    protected:
        XLuaDriverEditor& xform (XLuaDriverContainer& document, int width = 620, int height = 700)
        {
            return xshowEditor<XLuaDriverEditor> (document, XLuaDriverContainer::C_definitionEditorObjectID, width, height);
        }

        // The rows' texts: name, default and type item of each.
        static StringArray xrows (XLuaDriverEditor& form)
        {
            StringArray rows;
            for (int i = 0; i < form.XgetShownParameterCount(); ++i)
                rows.add (form.XgetRowNumberLabel (i)->getText() + " " + form.XgetRowNameField (i)->getText() + " "
                          + form.XgetRowDefaultField (i)->getText() + " " + form.XgetRowTypeChooser (i)->getText());
            return rows;
        }

        int xredPixels (const Image& screen, Component& form, Rectangle<int> area)
        {
            int red = 0;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                {
                    const auto colour = Colour (xpixelIn (screen, form, { x, y }));
                    red += colour.getRed() > 200 && colour.getGreen() < 80 && colour.getBlue() < 80 ? 1 : 0;
                }
            return red;
        }
    };
}

using namespace XLuaDriverEditorTest;

// The panel's space less 20 × 60 is the form's; the margin is 10 up to 600 and half the rest
// beyond; the frames and the separator are drawn at that margin, the notice for no parameters in red.
TEST_F (XLuaDriverEditorTest, TheMarginFollowsTheWidthAndTheFramesAreDrawnThere)
{
    struct Case
    {
        int offered;        // the width the panel offers
        int width;          // the form's
        int margin;
    };
    const Case cases[] = { { 620, 600, 10 }, { 400, 600, 10 }, { 820, 800, 100 }, { 720, 700, 50 } };
    auto& document = xdocument();
    auto& form = xform (document);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.offered);
        form.XsetEditorWidthHeight ((unsigned int) c.offered, 700);
        GuiTestSupport::pumpMessages (30);
        EXPECT_EQ (document.XgetContainerWidth(), c.width);
        EXPECT_EQ (form.getWidth(), c.width);
        EXPECT_EQ (XLuaDriverEditor::XgetMargin (form.getWidth()), c.margin);
        EXPECT_EQ (form.XgetCaption (1).getBounds(), Rectangle<int> (c.margin, 65, 200, 20));
        EXPECT_EQ (form.XgetField (XLuaDriverEditor::C_nameField).getBounds(), Rectangle<int> (c.margin + 205, 65, c.width - 2 * c.margin - 210, 20));
        EXPECT_EQ (form.XgetField (XLuaDriverEditor::C_deviceTypeField).getY(), 140);
        EXPECT_EQ (form.XgetField (XLuaDriverEditor::C_versionField).getY(), 165);
        EXPECT_EQ (form.XgetCountChooser (XLuaDriverEditor::C_netOutputCount).getY(), 365);
        EXPECT_EQ (form.XgetAddButton().getBounds(), Rectangle<int> (c.width - c.margin - 90, 435, 70, 20));
    }

    form.XsetEditorWidthHeight (820, 700);
    const auto screen = xscreenshot ("LuaDriverEditor-800");
    ASSERT_TRUE (screen.isValid());
    const uint32 frame = XGUIConstant::C_dialogScreenGroupBoxColour.getARGB();
    const uint32 background = XGUIConstant::C_editorColour.getARGB();
    EXPECT_EQ (xpixelIn (screen, form, { 300, 270 }), frame);         // the identity frame's bottom
    EXPECT_EQ (xpixelIn (screen, form, { 300, 395 }), frame);         // the counts frame's bottom
    EXPECT_EQ (xpixelIn (screen, form, { 100, 330 }), frame);         // the counts frame's left side
    EXPECT_EQ (xpixelIn (screen, form, { 50, 330 }), background);     // outside it, in the margin
    EXPECT_EQ (xpixelIn (screen, form, { 400, 430 }), Colours::darkgrey.getARGB());
    EXPECT_EQ (xpixelIn (screen, form, { 400, 425 }), background);
    EXPECT_GT (xredPixels (screen, form, { 100, 460, 600, 20 }), 20);   // "No Device specific parameter defined."

    // With a parameter the notice is gone.
    ASSERT_TRUE (xpress (form.XgetAddButton()));
    const auto withRow = xscreenshot ("LuaDriverEditor-800-row");
    EXPECT_EQ (xredPixels (withRow, form, { 100, 485, 600, 15 }), 0);
    EXPECT_EQ (xredPixels (withRow, form, { 100, 460, 600, 20 }), 0);
}

// A name or description the library uses is asked about with a free one; no keeps the stored
// text, yes takes the free one; an unchanged text asks nothing.
TEST_F (XLuaDriverEditorTest, AUsedNameOrDescriptionAsksAndNoKeepsTheStoredOne)
{
    xinstallDriver (4500311, "UsedLuaName", "UsedLuaDescription");
    if (HasFatalFailure())
        return;
    struct Case
    {
        XLuaDriverEditor::XField field;
        const char* typed;
        const char* question;
        bool answer;
    };
    const Case cases[] = {
        { XLuaDriverEditor::C_nameField, "UsedLuaName", "Detected duplicated Lua Device name.\n\nDo you want to use the following suggested name instead.\n\n    - ", false },
        { XLuaDriverEditor::C_nameField, "UsedLuaName", "Detected duplicated Lua Device name.\n\nDo you want to use the following suggested name instead.\n\n    - ", true },
        { XLuaDriverEditor::C_descriptionField, "UsedLuaDescription", "Detected duplicated Lua Device description.\n\nDo you want to use the following suggested description instead.\n\n    - ", false },
        { XLuaDriverEditor::C_descriptionField, "UsedLuaDescription", "Detected duplicated Lua Device description.\n\nDo you want to use the following suggested description instead.\n\n    - ", true },
    };
    auto* library = XDefinitionLibraryManager::XgetInstance();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.typed) + (c.answer ? " yes" : " no"));
        auto& document = xdocument();
        auto& form = xform (document);
        const bool name = c.field == XLuaDriverEditor::C_nameField;
        const String stored = name ? document.XgetDriverName() : document.XgetDriverDescription();
        const String suggestion = name ? library->XgenerateLuaDriverName (c.typed) : library->XgenerateLuaDriverDescription (c.typed);
        ASSERT_NE (suggestion, String (c.typed));
        boxes.texts.clear();
        boxes.answer = c.answer;

        ASSERT_TRUE (xtypeIn (form.XgetField (c.field), c.typed));
        ASSERT_EQ (boxes.texts.size(), 1);
        EXPECT_EQ (boxes.texts[0], c.question + suggestion);
        const String now = name ? document.XgetDriverName() : document.XgetDriverDescription();
        EXPECT_EQ (now, c.answer ? suggestion : stored);
        EXPECT_EQ (form.XgetField (c.field).getText(), now);
        EXPECT_EQ (document.XisModified(), c.answer);

        // Return again on the text as it stands writes nothing and asks nothing.
        ASSERT_TRUE (xtypeIn (form.XgetField (c.field), {}));
        EXPECT_EQ (boxes.texts.size(), 1);
    }
}

// The manufacturer is also the first category; the other fields write their own texts; escape
// puts every field back; a count chooser writes its count.
TEST_F (XLuaDriverEditorTest, FieldsWriteTheDocumentAtOnceAndEscapeRevertsThem)
{
    auto& document = xdocument();
    auto& form = xform (document);

    ASSERT_TRUE (xtypeIn (form.XgetField (XLuaDriverEditor::C_manufacturerField), "Orvane"));
    EXPECT_EQ (document.XgetDriverManufacturer(), "Orvane");
    EXPECT_EQ (document.XgetDriverCat1(), "Orvane");
    EXPECT_TRUE (document.XisModified());

    struct Case
    {
        XLuaDriverEditor::XField field;
        const char* typed;
        std::function<String()> stored;
    };
    const Case cases[] = {
        { XLuaDriverEditor::C_versionField, "2.1", [&] { return document.XgetDriverVersion(); } },
        { XLuaDriverEditor::C_deviceTypeField, "Amplifier", [&] { return document.XgetDriverCat2(); } },
        { XLuaDriverEditor::C_authorField, "Ines", [&] { return document.XgetDriverAuthor(); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        ASSERT_TRUE (xtypeIn (form.XgetField (c.field), c.typed));
        EXPECT_EQ (c.stored(), c.typed);
    }

    // Typed but not accepted: escape shows the document's text again, in every field.
    ASSERT_TRUE (xtypeIn (form.XgetField (XLuaDriverEditor::C_authorField), "Someone", "Escape"));
    EXPECT_EQ (form.XgetField (XLuaDriverEditor::C_authorField).getText(), "Ines");
    EXPECT_EQ (document.XgetDriverAuthor(), "Ines");

    // The chooser of network inputs: the item of 4.
    auto& chooser = form.XgetCountChooser (XLuaDriverEditor::C_netInputCount);
    EXPECT_EQ (chooser.getNumItems(), 32);
    EXPECT_EQ (chooser.getText(), "0");
    chooser.setSelectedId (5, sendNotificationSync);
    EXPECT_EQ (document.XgetNumNetInput(), 4);
    EXPECT_EQ (document.XgetNumInput(), 0);
}

// Add Parameter appends "New Parameter" / "Default" / "String"; a row's fields and type write its
// parameter; deleting row 0 of three leaves the former 1 and 2, numbered 1 and 2.
TEST_F (XLuaDriverEditorTest, RowsAreAddedEditedAndDeleted)
{
    auto& document = xdocument();
    auto& form = xform (document);
    EXPECT_EQ (form.XgetShownParameterCount(), 0);

    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE (xpress (form.XgetAddButton()));
    ASSERT_EQ (document.XgetNumberOfDeviceParameters(), 3);
    EXPECT_TRUE (document.XisModified());
    EXPECT_EQ (xrows (form), StringArray ({ "1 New Parameter Default String", "2 New Parameter Default String", "3 New Parameter Default String" }));
    EXPECT_EQ (form.XgetRowNameField (2)->getBounds(), Rectangle<int> (60, 460 + 50, 150, 20));
    EXPECT_EQ (form.XgetRowDeleteButton (2)->getBounds(), Rectangle<int> (540, 510, 50, 20));

    document.XsetModifiedState (false);
    ASSERT_TRUE (xtypeIn (*form.XgetRowNameField (1), "Zone"));
    ASSERT_TRUE (xtypeIn (*form.XgetRowDefaultField (2), "ff 01"));
    form.XgetRowTypeChooser (2)->setSelectedId ((int) KorvelGenericParamTypeBinary + 1, sendNotificationSync);
    EXPECT_EQ (document.XgetDeviceIDParameterDescription (1)->XgetName(), "Zone");
    EXPECT_EQ (document.XgetDeviceIDParameterDescription (2)->XgetDefaultValue(), "ff 01");
    EXPECT_EQ (document.XgetDeviceIDParameterDescription (2)->XgetDataType(), KorvelGenericParamTypeBinary);
    EXPECT_TRUE (document.XisModified());

    ASSERT_TRUE (xpress (*form.XgetRowDeleteButton (0)));
    ASSERT_EQ (document.XgetNumberOfDeviceParameters(), 2);
    EXPECT_EQ (form.XgetShownParameterCount(), 2);
    EXPECT_EQ (xrows (form), StringArray ({ "1 Zone Default String", "2 New Parameter ff 01 Binary (Hex - 'ff ff')" }));
    EXPECT_EQ (form.XgetRowNumberLabel (2), nullptr);
    EXPECT_EQ (form.XgetRowDeleteButton (2), nullptr);
    EXPECT_EQ (document.XgetDeviceIDParameterDescription (1)->XgetID(), 1);
}

// In run-time mode every field, chooser and button is disabled, the fields on the disabled
// colour; back in editing mode they are enabled again.
TEST_F (XLuaDriverEditorTest, RunTimeModeDisablesEveryControl)
{
    auto& document = xdocument (4500302, 2);
    auto& form = xform (document);
    for (const auto mode : { KorvelGUIRunTimeMode, KorvelGUIEditingMode })
    {
        SCOPED_TRACE ((int) mode);
        form.XsetGUIContainerMode (mode);
        const bool editing = mode == KorvelGUIEditingMode;
        const auto fieldColour = editing ? Colours::white : XGUIConstant::C_fieldDisabledColour;
        int controls = 0;
        for (int i = 0; i < XLuaDriverEditor::C_fieldCount; ++i, ++controls)
        {
            auto& field = form.XgetField ((XLuaDriverEditor::XField) i);
            EXPECT_EQ (field.isEnabled(), editing) << i;
            EXPECT_EQ (field.findColour (TextEditor::backgroundColourId), fieldColour) << i;
        }
        for (int i = 0; i < XLuaDriverEditor::C_countCount; ++i, ++controls)
            EXPECT_EQ (form.XgetCountChooser ((XLuaDriverEditor::XCount) i).isEnabled(), editing);
        EXPECT_EQ (form.XgetAddButton().isEnabled(), editing);
        for (int row = 0; row < 2; ++row, controls += 4)
        {
            EXPECT_EQ (form.XgetRowNameField (row)->isEnabled(), editing);
            EXPECT_EQ (form.XgetRowDefaultField (row)->findColour (TextEditor::backgroundColourId), fieldColour);
            EXPECT_EQ (form.XgetRowTypeChooser (row)->isEnabled(), editing);
            EXPECT_EQ (form.XgetRowDeleteButton (row)->isEnabled(), editing);
        }
        EXPECT_EQ (controls, 6 + 4 + 8);
    }

    // A click on the disabled add button adds nothing.
    form.XsetGUIContainerMode (KorvelGUIRunTimeMode);
    ASSERT_TRUE (xpress (form.XgetAddButton()));
    EXPECT_EQ (document.XgetNumberOfDeviceParameters(), 2);
}

// The document is never lower than 800, nor than the last parameter row and 20 below it.
TEST_F (XLuaDriverEditorTest, TheDocumentHoldsEveryParameterRow)
{
    struct Case
    {
        int parameters;
        int offeredHeight;
        int height;
    };
    const Case cases[] = { { 0, 400, 800 }, { 13, 400, 805 }, { 14, 400, 830 }, { 20, 400, 980 }, { 20, 1100, 1040 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameters);
        auto& document = xdocument (4500303, c.parameters);
        auto& form = xform (document, 620, c.offeredHeight);
        EXPECT_EQ (document.XgetContainerHeight(), c.height);
        EXPECT_EQ (form.getHeight(), c.height);
        EXPECT_EQ (XLuaDriverEditor::XgetMinimumHeightFor (c.parameters), 460 + 25 * c.parameters + 20);
        if (c.parameters > 0)
            EXPECT_LE (form.XgetRowDeleteButton (c.parameters - 1)->getBottom(), document.XgetContainerHeight());
    }

    // Adding the fourteenth row grows the document with it.
    auto& document = xdocument (4500304, 13);
    auto& form = xform (document, 620, 400);
    EXPECT_EQ (document.XgetContainerHeight(), 805);
    ASSERT_TRUE (xpress (form.XgetAddButton()));
    EXPECT_EQ (document.XgetContainerHeight(), 830);
    // The fourteenth row at 460 + 13 × 25, a row step and the gap below it.
    EXPECT_EQ (form.XgetRowNameField (13)->getY(), 785);
    EXPECT_EQ (form.XgetRowNameField (13)->getY() + 25 + 20, 830);
}

// A container that is not a driver document: the form shows empty controls and writes nothing.
TEST_F (XLuaDriverEditorTest, OverAnotherContainerTheFormDoesNothing)
{
    auto& page = xmakeContainer<XBaseContainer> (XLuaDriverContainer::C_luaPageObjectID, 300, 200);
    auto& form = xmakeEditor<XLuaDriverEditor> (XLuaDriverContainer::C_definitionEditorObjectID, page);
    xshow (form);
    form.XsetEditorWidthHeight (900, 900);
    EXPECT_EQ (page.XgetContainerWidth(), 300);
    EXPECT_EQ (form.XgetField (XLuaDriverEditor::C_nameField).getText(), "");
    ASSERT_TRUE (xpress (form.XgetAddButton()));
    EXPECT_EQ (form.XgetShownParameterCount(), 0);
}

// A field's acceptance that starts while the question of another is up (its focus lost to the
// box) is dropped: only the asked field is written, and every field then shows the document.
TEST_F (XLuaDriverEditorTest, AnAcceptanceDuringTheQuestionIsDropped)
{
    xinstallDriver (4500312, "AskedLuaName", "AskedLuaDescription");
    if (HasFatalFailure())
        return;
    auto& document = xdocument();
    auto& form = xform (document);
    const String author = document.XgetDriverAuthor();
    auto& authorField = form.XgetField (XLuaDriverEditor::C_authorField);
    boxes.answer = false;
    boxes.onBox = [&] (KorvelMessageBoxKind, const String&)
    {
        authorField.setText ("Typed meanwhile", false);
        form.textEditorFocusLost (authorField);
    };
    ASSERT_TRUE (xtypeIn (form.XgetField (XLuaDriverEditor::C_nameField), "AskedLuaName"));
    boxes.onBox = nullptr;
    EXPECT_EQ (boxes.texts.size(), 1);
    EXPECT_EQ (document.XgetDriverAuthor(), author);
    EXPECT_EQ (authorField.getText(), author);
    EXPECT_FALSE (document.XisModified());
}
