/*
 * Checks what a button control writes for a web page and how its pictures enter a panel's image
 * list. A button is read from a COMPONENT element, written out as one entry of a script object
 * list plus an HTML block, and both texts are compared with expected ones. The script is also
 * split into entries and each is parsed as an object literal, so text that breaks out of its
 * quotes shows up. The picture tests pass one list, status and message through several buttons,
 * because names are numbered across the whole list.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XPictureData.h"
#include "KorvelID/XCabrelonPanelImageConfig.h"
#include "KorvelUtility/XLiteral.h"
#include "XControlButtonTestSupport.h"
#include "support/ScriptLiteral.h"

#include <gtest/gtest.h>

using namespace XButtonTest;

namespace
{
    // Builds the block as exact text, spaces and line ends included, since the tests compare it
    // with the page for equality. The element ids come from the component ID: 12 gives X_12_Obj,
    // X_12_Name and so on. Kinds differ here only in the leading comment.
    String xbuttonBlock (const char* comment, int id)
    {
        const String name = "X_" + String (id);
        return String ("   <!-- ") + comment + " -->\n"
             + "   <div class=\"XButtonObject\" id=\"" + name + "_Obj\" >\n"
             + "   <div class=\"XButtonOffMask\" id=\"" + name + "_OffMask\"></div>\n"
             + "   <div class=\"XButtonName\" id=\"" + name + "_Name\"></div>\n"
             + "   <div class=\"XButtonAction\" id=\"" + name + "_Action\"></div>\n"
             + "   <div class=\"XControlOff\" id=\"" + name + "_Off\"></div>\n   </div>\n";
    }

    // Every entry of the script is one object literal of the language.
    void xexpectButtonObjectLiterals (const String& script, int count)
    {
        // The count is checked as well as the entries: with an empty list the loop below would
        // pass without having parsed anything.
        const auto entries = XScriptLiteral::XobjectListEntries (script);
        EXPECT_EQ (entries.size(), count) << script;
        for (const auto& entry : entries)
        {
            String error;
            EXPECT_TRUE (XScriptLiteral::XisObjectLiteral (entry, error)) << error;
        }
    }
}

class XControlButtonWebTest : public XButtonFixture {};

//==============================================================================
TEST_F (XControlButtonWebTest, AToggleWritesItsLabelsAndItsBlock)
{
    // The component ID 12 comes from the fixture's element, not from these attributes, and the
    // written name X_12 depends on it.
    auto button = xread (C_toggleButtonID, "BUTTON_TYPE=\"4\" BUTTON_TEXT=\"OFF\" BUTTON_ON_TEXT=\"ON\"");
    ASSERT_NE (button, nullptr);
    ASSERT_EQ (button->XgetComponentID(), 12);

    // The index passed in is the slot the entry takes, here 5, and the index handed back is the
    // next free one, 6.
    const auto piece = XDrawingTest::xwriteWebPiece (*button, 5);
    EXPECT_TRUE (piece.written);
    EXPECT_EQ (piece.objectIndex, 6);
    // Only the start and the end of the entry are compared. The base's position and range members
    // lie between them and may change without touching this test.
    EXPECT_TRUE (piece.script.startsWith ("G_objectList[5] =\n{\nobjType:\"ToggleButton\", objName:\"X_12\", \nx:")) << piece.script;
    // Attributes missing from the element still give members: no BUTTON_OFF_COLOR is an empty
    // string, no REVERSE is false.
    EXPECT_TRUE (piece.script.endsWith (", precision:0,\nobjLabel:\"OFF\", objOnLabel:\"ON\", objOffColor:\"\", reverse:false\n\n};\n"))
        << piece.script;
    EXPECT_EQ (piece.page, xbuttonBlock ("Toggle Button", 12));
    xexpectButtonObjectLiterals (piece.script, 1);
}

// Runs one set of attributes through each kind, so a difference in the output comes from
// BUTTON_TYPE alone. The object type does not identify a kind: 2 and 5 are both ToggleColorButton
// but differ in their fields, and 6 and 11 differ only in the block's comment.
TEST_F (XControlButtonWebTest, EachKindWritesItsTypeFieldsAndBlock)
{
    struct Case
    {
        int type;
        const char* objectType;
        const char* ownFields;   // after the control base's members
        const char* comment;     // null: no block
    };

    // The off label is the only label an action kind writes. Its actionValue is the element's
    // VALUE, 7 here; the toggle kinds write no such member.
    const char* const action = ",\nobjLabel:\"Go on\", actionValue:7\n";
    const char* const toggle = ",\nobjLabel:\"Go on\", objOnLabel:\"Up\", objOffColor:\"red\", reverse:true\n";

    // Kinds 0, 14 and -1 lie outside 1 to 13. They still write a complete entry, with an empty
    // type and no fields of their own, but put nothing on the page.
    const Case cases[] = {
        { 0, "", "", nullptr },
        { 1, "ActionButton", action, "Action Button" },
        { 2, "ToggleColorButton", action, "Action Button" },
        { 3, "ToggleRoundButton", action, "Action Button" },
        { 4, "ToggleButton", toggle, "Toggle Button" },
        { 5, "ToggleColorButton", toggle, "Toggle Button" },
        { 6, "ToggleRoundButton", toggle, "Toggle Button" },
        { 7, "ActionImageButton", ",\nimage:\"off.png\",\nobjLabel:\"Go on\", actionValue:7\n", "Action Button" },
        { 8, "ToggleImageButton", ",\nimage:\"off.png\", onImage:\"on.png\",\nobjLabel:\"Go on\", objOnLabel:\"Up\", objOffColor:\"red\", reverse:true\n",
          "Toggle Button" },
        { 9, "ActionSimpleButton", action, "Action Button" },
        { 10, "ToggleSimpleButton", toggle, "Toggle Button" },
        { 11, "ToggleRoundButton", toggle, "Momentary Button" },
        { 12, "ToggleImageButton", ",\nimage:\"off.png\", onImage:\"on.png\",\nobjLabel:\"Go on\", objOnLabel:\"Up\", objOffColor:\"red\", reverse:true\n",
          "Momentary Button" },
        { 13, "ToggleSimpleButton", toggle, "Momentary Button" },
        { 14, "", "", nullptr },
        { -1, "", "", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        // A two-line label is written on one line.
        auto button = xread (C_toggleButtonID, "BUTTON_TYPE=\"" + String (c.type) + "\" BUTTON_TEXT=\"Go&#10;on\" BUTTON_ON_TEXT=\"Up\""
                                               " BUTTON_OFF_COLOR=\"red\" REVERSE=\"TRUE\" VALUE=\"7\""
                                               " BUTTON_IMG_NAME=\"off.png\" BUTTON_ON_IMG_NAME=\"on.png\"");
        ASSERT_NE (button, nullptr);
        // The stored label keeps its line break. The space in "Go on" is therefore made while
        // writing, and the control itself stays unchanged.
        ASSERT_EQ (button->XgetButtonOffText(), "Go\non");

        const auto piece = XDrawingTest::xwriteWebPiece (*button);
        EXPECT_TRUE (piece.written);
        EXPECT_TRUE (piece.script.startsWith ("G_objectList[0] =\n{\nobjType:\"" + String (c.objectType) + "\", objName:\"X_12\", \n"))
            << piece.script;
        // Anchoring on the base's last member shows that nothing comes between it and the kind's
        // own fields. For kind 0 the closing brace follows precision directly.
        EXPECT_TRUE (piece.script.endsWith (", precision:0" + String (c.ownFields) + "\n};\n")) << piece.script;
        EXPECT_EQ (piece.page, c.comment != nullptr ? xbuttonBlock (c.comment, 12) : String()) << piece.page;
        xexpectButtonObjectLiterals (piece.script, 1);
    }
}

TEST_F (XControlButtonWebTest, TextsFromTheFileStayInsideTheirStringLiterals)
{
    // Labels, picture names and the off colour as a panel file may bring them.
    auto button = xread (C_toggleButtonID, "BUTTON_TYPE=\"8\" BUTTON_TEXT=\"Say &quot;hi&quot;\\\" BUTTON_ON_TEXT=\"it&apos;s&#10;on\""
                                           " BUTTON_OFF_COLOR=\"red&quot;};alert(1);//\" BUTTON_IMG_NAME=\"a&quot;.png\""
                                           " BUTTON_ON_IMG_NAME=\"b\\&quot;,x:&quot;\"");
    ASSERT_NE (button, nullptr);

    const auto piece = XDrawingTest::xwriteWebPiece (*button);
    EXPECT_TRUE (piece.written);
    // An unescaped quote would end its string early, and the rest of the label would then be read
    // as script, so the entry would no longer parse as one literal.
    xexpectButtonObjectLiterals (piece.script, 1);
    // Each backslash and each quote gets a backslash of its own: the on picture's name b\",x:" is
    // written as b\\\",x:\" between its quotes.
    EXPECT_TRUE (piece.script.contains ("image:\"a\\\".png\", onImage:\"b\\\\\\\",x:\\\"\"")) << piece.script;
    // The off label ends in a backslash. Left single it would escape the closing quote and draw
    // the next member into the string. The apostrophe is escaped too, and the line break in the on
    // label becomes a space.
    EXPECT_TRUE (piece.script.contains ("objLabel:\"Say \\\"hi\\\"\\\\\", objOnLabel:\"it\\'s on\", objOffColor:\"red\\\"};alert(1);//\""))
        << piece.script;

    // Action kinds write their label the same way.
    auto action = xread (C_toggleButtonID, "BUTTON_TYPE=\"7\" BUTTON_TEXT=\"&quot;\" BUTTON_IMG_NAME=\"&quot;\"");
    const auto actionPiece = XDrawingTest::xwriteWebPiece (*action);
    xexpectButtonObjectLiterals (actionPiece.script, 1);
    // Without a VALUE attribute the action value is written as -1.
    EXPECT_TRUE (actionPiece.script.contains ("image:\"\\\"\",\nobjLabel:\"\\\"\", actionValue:-1\n")) << actionPiece.script;
}

TEST_F (XControlButtonWebTest, AFailedCommonPartLeavesTheEntryOpen)
{
    auto button = xread (C_toggleButtonID, "BUTTON_TYPE=\"4\"");
    ASSERT_NE (button, nullptr);

    // Head and type go out; the base's first write is refused.
    const auto piece = XDrawingTest::xwriteWebPiece (*button, 0, 1000, 1);
    EXPECT_FALSE (piece.written);
    // The closing brace and the page block come after the base's part, so a failure there returns
    // with the entry unfinished and the page untouched.
    EXPECT_FALSE (piece.script.contains ("};"));
    EXPECT_TRUE (piece.page.isEmpty());

    // A refused write of the button's own part is a failure too.
    const auto refusedPage = XDrawingTest::xwriteWebPiece (*button, 0, 0, 1000);
    EXPECT_FALSE (refusedPage.written);
}

//==============================================================================
TEST_F (XControlButtonWebTest, PicturesTakeThePanelImageListNamesInOrder)
{
    const String offBytes = XPictureData::XencodeMemoryBlock (MemoryBlock ("OFFPNG", 6));
    const String onBytes = XPictureData::XencodeMemoryBlock (MemoryBlock ("ONPNG", 5));
    XCabrelonPanelImageConfig config;
    KorvelResultStatus status = KorvelResultStatusOK;
    String message;

    std::vector<std::unique_ptr<XControlButtonComponent>> buttons;
    // The off names differ while the on name and the bytes repeat, so the four entries found below
    // show that equal pictures are not merged.
    for (int i = 0; i < 2; ++i)
        buttons.push_back (xread (112018, "BUTTON_TYPE=\"8\" BUTTON_IMG_NAME=\"off" + String (i) + ".png\" BUTTON_ON_IMG_NAME=\"on.png\""
                                          " BUTTON_IMG_DATA=\"" + offBytes + "\" BUTTON_ON_IMG_DATA=\"" + onBytes + "\""));

    for (auto& button : buttons)
    {
        ASSERT_NE (button, nullptr);
        EXPECT_FALSE (button->XisButtonImageInPanelList());
        EXPECT_TRUE (button->XgenerateImageList (config, status, message));
    }

    // Numbers start at 1 and run button by button, off before on, so button i takes 2i + 1 and 2i
    // + 2. The new names replace those read from the file.
    EXPECT_EQ (buttons[0]->XgetButtonImageName(), "PanelImage_1");
    EXPECT_EQ (buttons[0]->XgetButtonOnImageName(), "PanelImage_2");
    EXPECT_EQ (buttons[1]->XgetButtonImageName(), "PanelImage_3");
    EXPECT_EQ (buttons[1]->XgetButtonOnImageName(), "PanelImage_4");
    EXPECT_TRUE (buttons[1]->XisButtonImageInPanelList());
    EXPECT_TRUE (buttons[1]->XisButtonOnImageInPanelList());
    EXPECT_EQ (status, KorvelResultStatusOK);
    EXPECT_TRUE (message.isEmpty());

    // The list holds the bytes, off and on in turn, and keeps them when the buttons go.
    buttons.clear();
    // Checked with an assertion that stops the test, because the lines below index the array up to
    // 3.
    ASSERT_EQ (config.XgetNumberOfImages(), 4);
    const auto& images = config.XgetMemoryBlockArray();
    EXPECT_EQ (images[0], MemoryBlock ("OFFPNG", 6));
    EXPECT_EQ (images[1], MemoryBlock ("ONPNG", 5));
    EXPECT_EQ (images[2], MemoryBlock ("OFFPNG", 6));
    EXPECT_EQ (images[3], MemoryBlock ("ONPNG", 5));
}

TEST_F (XControlButtonWebTest, ButtonsWithoutPicturesStillTakeEntriesAndNamedGapsAreReported)
{
    XCabrelonPanelImageConfig config;
    KorvelResultStatus status = KorvelResultStatusOK;
    String message;

    auto plain = xread (C_toggleButtonID, "BUTTON_TYPE=\"1\"");
    ASSERT_NE (plain, nullptr);
    EXPECT_TRUE (plain->XgenerateImageList (config, status, message));
    // A button with neither names nor bytes still uses up two numbers.
    EXPECT_EQ (plain->XgetButtonImageName(), "PanelImage_1");
    EXPECT_EQ (plain->XgetButtonOnImageName(), "PanelImage_2");
    EXPECT_EQ (config.XgetNumberOfImages(), 2);
    // The empty entry holds its place, so PanelImage_n stays at index n - 1 of the array.
    EXPECT_TRUE (config.XgetMemoryBlockArray()[0].isEmpty());

    // A name without bytes keeps its name and is reported; the other picture is entered.
    auto named = xread (C_toggleButtonID, "BUTTON_TYPE=\"8\" BUTTON_IMG_NAME=\"gone.png\"");
    ASSERT_NE (named, nullptr);
    // Missing bytes do not make the call fail; they show only in the status and the message.
    EXPECT_TRUE (named->XgenerateImageList (config, status, message));
    EXPECT_EQ (named->XgetButtonImageName(), "gone.png");
    EXPECT_FALSE (named->XisButtonImageInPanelList());
    // The on picture has no name either, so it counts as an unnamed gap and takes 3, the next
    // number after the two used by the plain button.
    EXPECT_EQ (named->XgetButtonOnImageName(), "PanelImage_3");
    EXPECT_EQ (status, KorvelResultStatusWarning);
    EXPECT_EQ (message, XLiteral::XgetString (84) + "gone.png\n");
}
