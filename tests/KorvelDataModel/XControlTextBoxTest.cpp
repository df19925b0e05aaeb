/*
 * Exercises three text controls, a plain text box, a logic text box and a logic text editor, from
 * creation through reading, writing, cloning, property rows and web output. Most tests build a
 * control from an attribute string, check its getters, then write it out and read it back to see
 * that nothing is lost. Text comparisons are exact, so attribute order, spacing and omitted
 * defaults are all part of what is checked. Controls made without attributes show the initial
 * state and also serve as clone targets, whose starting values must differ from the source for a
 * copy to be visible.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelControl/XControlCTLTextBoxComponent.h"
#include "KorvelDataModel/KorvelControl/XControlCTLTextEditorComponent.h"
#include "KorvelDataModel/KorvelControl/XControlTextBoxComponent.h"
#include "KorvelID/XLogCapture.h"
#include "XControlKindTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Each ID is paired with one control class throughout the tests; the round trips also check
    // that the copy still carries the same ID.
    constexpr KorvelObjectID C_textBoxID = 116004;
    constexpr KorvelObjectID C_logicTextBoxID = 116005;
    constexpr KorvelObjectID C_logicTextEditorID = 116006;

    // One address element, passed as the content of the Lua driver text box; the copy read back is
    // expected to report one DSP parameter.
    const String C_luaAddress ("<GENERIC_CONTROL IP=\"10.0.0.2\" PROTOCOL_ID=\"4000001\" DESC_NAME=\"Text\"/>");

    // TEST_F needs a fixture class named after the suite, so this adds nothing to the inherited
    // fixture. GoogleTest builds a new fixture object for each test.
    class XControlTextBoxTest : public XControlKindTest::XControlKindFixture {};
}

//==============================================================================
TEST_F (XControlTextBoxTest, RowsMakeTheirClassesWithTheirInitialState)
{
    auto box = xelement<XControlTextBoxComponent> (C_textBoxID);
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->XgetComponentWidth(), 100);
    EXPECT_EQ (box->XgetComponentHeight(), 30);
    EXPECT_FALSE (box->XisOnline());

    auto logicBox = xelement<XControlCTLTextBoxComponent> (C_logicTextBoxID);
    ASSERT_NE (logicBox, nullptr);
    // These starting values, 0, 0 and -1, are also the ones left out when the control is written.
    EXPECT_EQ (logicBox->XgetTextBoxDataType(), 0);
    EXPECT_EQ (logicBox->XgetTextBoxDisplayOption(), 0);
    EXPECT_EQ (logicBox->XgetMaxAscii(), -1);
    EXPECT_EQ (logicBox->XgetComponentWidth(), 100);
    EXPECT_EQ (logicBox->XgetComponentHeight(), 30);
    EXPECT_FALSE (logicBox->XisOnline());

    // The editor keeps the control base's size and online state.
    auto editor = xelement<XControlCTLTextEditorComponent> (C_logicTextEditorID);
    ASSERT_NE (editor, nullptr);
    // A newly made editor allows loading, which is the opposite of one read from an element
    // without LOAD_FILE.
    EXPECT_TRUE (editor->XgetSupportLoadFromFile());
    EXPECT_EQ (editor->XgetComponentWidth(), 60);
    EXPECT_EQ (editor->XgetComponentHeight(), 40);
    EXPECT_TRUE (editor->XisOnline());
    EXPECT_TRUE (editor->XisOnlineMode());
}

TEST_F (XControlTextBoxTest, LogicTextBoxAttributes)
{
    struct XCase
    {
        // Input as it would stand in the element. It may be incomplete, malformed or in another
        // order than the written form.
        const char* attributes;
        int type, option, maxAscii;
        const char* written;   // after the control base's attributes
    };

    // Each attribute is written only when it differs from its default, and in the fixed order
    // TEXT_VT, HEX_CONV, MAX_ASCII whatever the input order. Text without digits reads as 0: for
    // TEXT_VT that is the default and disappears, but an empty MAX_ASCII becomes 0, differs from
    // -1 and is written. Values beyond int are clamped, so 2147483648 becomes 2147483647. The
    // lowest int is spelled -2147483647 - 1 because 2147483648 does not fit an int literal.
    const XCase cases[] = {
        { "", 0, 0, -1, "" },
        { "TEXT_VT=\"0\" HEX_CONV=\"0\" MAX_ASCII=\"-1\"", 0, 0, -1, "" },
        { "TEXT_VT=\"4\" HEX_CONV=\"3\"", 4, 3, -1, " TEXT_VT=\"4\" HEX_CONV=\"3\"" },
        { "MAX_ASCII=\"0\"", 0, 0, 0, " MAX_ASCII=\"0\"" },     // 0 differs from -1 and is written
        { "MAX_ASCII=\"64\" TEXT_VT=\"9\"", 9, 0, 64, " TEXT_VT=\"9\" MAX_ASCII=\"64\"" },
        { "TEXT_VT=\"five\" MAX_ASCII=\"\"", 0, 0, 0, " MAX_ASCII=\"0\"" },
        { "MAX_ASCII=\"2147483648\" HEX_CONV=\"-99999999999\"", 0, -2147483647 - 1, 2147483647,
          " HEX_CONV=\"-2147483648\" MAX_ASCII=\"2147483647\"" },
    };

    for (const auto& c : cases)
    {
        auto box = xplacedControl<XControlCTLTextBoxComponent> (C_logicTextBoxID, c.attributes);
        // A fatal failure leaves the whole test, so a null control is not dereferenced and the
        // remaining cases do not run.
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->XgetTextBoxDataType(), c.type) << c.attributes;
        EXPECT_EQ (box->XgetTextBoxDisplayOption(), c.option) << c.attributes;
        EXPECT_EQ (box->XgetMaxAscii(), c.maxAscii) << c.attributes;
        EXPECT_EQ (XControlKindTest::xownAttributes (*box), String (c.written)) << c.attributes;

        // Reading back proves that omitted attributes return to the same values, for example that
        // a missing MAX_ASCII gives -1 again.
        auto copy = xreadBack (*box);
        EXPECT_EQ (copy->XgetTextBoxDataType(), c.type) << c.attributes;
        EXPECT_EQ (copy->XgetTextBoxDisplayOption(), c.option) << c.attributes;
        EXPECT_EQ (copy->XgetMaxAscii(), c.maxAscii) << c.attributes;
    }
}

TEST_F (XControlTextBoxTest, LogicTextEditorAttributes)
{
    struct XCase
    {
        const char* attributes;
        bool loadFromFile;
        const char* written;
    };

    // An element without the attribute does not allow loading, though a new editor does.
    const XCase cases[] = {
        { "", false, "" },
        { "LOAD_FILE=\"TRUE\"", true, " LOAD_FILE=\"TRUE\"" },
        { "LOAD_FILE=\"true\"", false, "" },
        { "LOAD_FILE=\"FALSE\"", false, "" },
    };

    // Only the exact upper-case TRUE turns loading on; "true" counts as false. False is written as
    // no attribute at all, which reads back as false.
    for (const auto& c : cases)
    {
        auto editor = xplacedControl<XControlCTLTextEditorComponent> (C_logicTextEditorID, c.attributes);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->XgetSupportLoadFromFile(), c.loadFromFile) << c.attributes;
        EXPECT_EQ (XControlKindTest::xownAttributes (*editor), String (c.written)) << c.attributes;
        EXPECT_EQ (xreadBack (*editor)->XgetSupportLoadFromFile(), c.loadFromFile) << c.attributes;
    }

    // This editor has read no element, so its initial true is still set and must be written;
    // omitting it would turn loading off on the next read.
    auto created = xelement<XControlCTLTextEditorComponent> (C_logicTextEditorID);
    EXPECT_EQ (XControlKindTest::xownAttributes (*created), " LOAD_FILE=\"TRUE\"");
}

TEST_F (XControlTextBoxTest, ElementsRoundTripThroughTheFactory)
{
    auto box = xplacedControl<XControlTextBoxComponent> (C_textBoxID, "LUA_DRIVER=\"TRUE\" NON_CONTROLLABLE=\"TRUE\" CTRL_DESC=\"Name\"",
                                               C_luaAddress);
    ASSERT_NE (box, nullptr);
    // Confirms that LUA_DRIVER took effect before the copy is compared; otherwise two controls of
    // another type could match and prove nothing.
    ASSERT_EQ (box->XgetControlType(), XControlBaseComponent::C_controlTypeLuaDriver);
    auto boxCopy = xreadBack (*box);
    EXPECT_EQ (boxCopy->XgetObjectID(), C_textBoxID);
    EXPECT_EQ (boxCopy->XgetControlType(), XControlBaseComponent::C_controlTypeLuaDriver);
    EXPECT_EQ (boxCopy->XgetNumberOfDSPParameters(), 1);
    EXPECT_EQ (XControlKindTest::xownAttributes (*boxCopy), "");
    // Comparing the full element text also covers base attributes that have no getter check here,
    // such as CTRL_DESC and NON_CONTROLLABLE.
    EXPECT_EQ (XControlKindTest::xwriteControlElement (*boxCopy), XControlKindTest::xwriteControlElement (*box));

    auto logicBox = xplacedControl<XControlCTLTextBoxComponent> (C_logicTextBoxID, "TEXT_VT=\"5\" HEX_CONV=\"1\" MAX_ASCII=\"15\"");
    auto logicCopy = xreadBack (*logicBox);
    EXPECT_EQ (logicCopy->XgetObjectID(), C_logicTextBoxID);
    EXPECT_EQ (XControlKindTest::xwriteControlElement (*logicCopy), XControlKindTest::xwriteControlElement (*logicBox));

    // MAX belongs to the control base, so this checks that base and editor attributes survive
    // together.
    auto editor = xplacedControl<XControlCTLTextEditorComponent> (C_logicTextEditorID, "LOAD_FILE=\"TRUE\" MAX=\"3\"");
    auto editorCopy = xreadBack (*editor);
    EXPECT_EQ (editorCopy->XgetObjectID(), C_logicTextEditorID);
    EXPECT_EQ (XControlKindTest::xwriteControlElement (*editorCopy), XControlKindTest::xwriteControlElement (*editor));
}

TEST_F (XControlTextBoxTest, ClonesCopyTheirFieldsAndRefuseOtherClasses)
{
    // All four values differ from those a new box starts with or belong to the base, so the target
    // shows whether both the class's own fields and the base's were copied.
    auto logicBox = xplacedControl<XControlCTLTextBoxComponent> (C_logicTextBoxID, "TEXT_VT=\"2\" HEX_CONV=\"1\" MAX_ASCII=\"10\" MAX=\"9\"");
    auto logicTarget = xelement<XControlCTLTextBoxComponent> (C_logicTextBoxID);
    logicBox->XobjectClone (logicTarget.get(), false);
    EXPECT_EQ (logicTarget->XgetTextBoxDataType(), 2);
    EXPECT_EQ (logicTarget->XgetTextBoxDisplayOption(), 1);
    EXPECT_EQ (logicTarget->XgetMaxAscii(), 10);
    EXPECT_EQ (logicTarget->XgetUIRawMaxValue(), 9);

    // The source reads as false while the new target starts as true, so the false below can only
    // come from the clone.
    auto editor = xplacedControl<XControlCTLTextEditorComponent> (C_logicTextEditorID, "");
    auto editorTarget = xelement<XControlCTLTextEditorComponent> (C_logicTextEditorID);
    editor->XobjectClone (editorTarget.get(), false);
    EXPECT_FALSE (editorTarget->XgetSupportLoadFromFile());

    auto box = xplacedControl<XControlTextBoxComponent> (C_textBoxID, "MAX=\"4\"");
    auto boxTarget = xelement<XControlTextBoxComponent> (C_textBoxID);
    box->XobjectClone (boxTarget.get(), false);
    EXPECT_EQ (boxTarget->XgetUIRawMaxValue(), 4);

    struct XCase
    {
        XControlBaseComponent* source;
        // The target is held as the general object type, so a mismatched class compiles and has to
        // be refused at run time.
        XBaseObject* target;
        const char* line;
    };

    // The pairs form a ring in which each source meets a target of another class. The expected
    // message names the source's class, since its override does the refusing. The raw pointers
    // stay valid because the owners above outlive the loop.
    const XCase refused[] = {
        { box.get(), logicTarget.get(), "XControlTextBoxComponent::XobjectClone: Invalid object type!" },
        { logicBox.get(), editorTarget.get(), "XControlCTLTextBoxComponent::XobjectClone: Invalid object type!" },
        { editor.get(), boxTarget.get(), "XControlCTLTextEditorComponent::XobjectClone: Invalid object type!" },
    };

    for (const auto& c : refused)
    {
        // The capture must exist before the clone call to catch its line; exactly one matching
        // error is expected.
        XLogCapture log;
        c.source->XobjectClone (c.target, false);
        EXPECT_EQ (log.XcountErrorLines (c.line), 1) << c.line;
    }
}

// The text box keeps the control base's property rows.
TEST_F (XControlTextBoxTest, TextBoxRowsAreTheBaseRows)
{
    auto box = xplacedControl<XControlTextBoxComponent> (C_textBoxID, "MAX=\"10\" MIN=\"0\"");
    auto rows = xpropertyRows (*box, true, true);
    EXPECT_TRUE (rows->XhasData (static_cast<KorvelPropertyID> (23)));
    EXPECT_TRUE (rows->XhasData (static_cast<KorvelPropertyID> (24)));
    // The value is arbitrary; the update is expected to return false for property 29.
    var nothing (1);
    EXPECT_FALSE (box->XupdatePropertyAttributes (static_cast<KorvelPropertyID> (29), nothing));
}

//==============================================================================
TEST_F (XControlTextBoxTest, TextBoxWebEntryHoldsTheBaseMembersAndTheLedBlock)
{
    for (const bool nonControllable : { false, true })
    {
        auto box = xplacedControl<XControlTextBoxComponent> (C_textBoxID, nonControllable ? "NON_CONTROLLABLE=\"TRUE\"" : "");
        // Starting at index 7, the script fills entry 7 and the index comes back as 8, ready for
        // the next object.
        const auto piece = XDrawingTest::xwriteWebPiece (*box, 7);
        EXPECT_TRUE (piece.written);
        EXPECT_EQ (piece.objectIndex, 8);
        // For a controllable box the replacement changes nothing; otherwise it flips the one flag
        // in the shared base lines.
        EXPECT_EQ (piece.script, "G_objectList[7] =\n{\n"
                                     + XControlKindTest::xbaseWebLines().replace ("nonControl:false", nonControllable
                                                                                              ? "nonControl:true" : "nonControl:false")
                                     + "\n};\n");
        // The same flag shows up in the page too, as readonly on the input element.
        EXPECT_EQ (piece.page, String ("   <!-- Text Box -->\n"
                                       "   <div class=\"XLedObject\" id=\"X_12_Obj\" >\n"
                                       "   <div class=\"XLedOnMask\" id=\"X_12_OnMask\"></div>\n"
                                       "   <div class=\"XLedOffMask\" id=\"X_12_OffMask\"></div>\n"
                                       "   <div class=\"XLedValueHolder\" id=\"X_12_ValueHolder\">\n"
                                       "   <input class=\"XLedValue\" id=\"X_12_Value\" type=\"text\" ")
                                   + (nonControllable ? "readonly></div>\n" : "></div>\n")
                                   + "   <div class=\"XControlOff\" id=\"X_12_Off\"></div>\n   </div>\n");
        EXPECT_EQ (XControlKindTest::xcheckScriptEntries (piece.script), 1);
    }

    auto refused = xplacedControl<XControlTextBoxComponent> (C_textBoxID, "");
    // With these limits the write reports failure, and no partial markup may be left in the page.
    const auto piece = XDrawingTest::xwriteWebPiece (*refused, 0, 1000, 1);
    EXPECT_FALSE (piece.written);
    EXPECT_EQ (piece.page, "");
}

// The logic text box and editor write the control base's part alone.
TEST_F (XControlTextBoxTest, LogicKindsWriteTheBasePartOnly)
{
    auto logicBox = xplacedControl<XControlCTLTextBoxComponent> (C_logicTextBoxID, "TEXT_VT=\"1\"");
    const auto piece = XDrawingTest::xwriteWebPiece (*logicBox, 3);
    EXPECT_TRUE (piece.written);
    // The index stays at 3 and the script has no G_objectList wrapper, unlike the plain text box,
    // which adds its own entry and advances the index.
    EXPECT_EQ (piece.objectIndex, 3);
    EXPECT_EQ (piece.script, XControlKindTest::xbaseWebLines());
    EXPECT_EQ (piece.page, "");
}
