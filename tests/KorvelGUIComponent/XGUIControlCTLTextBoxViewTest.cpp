/*
 * Types text into control-logic text boxes and checks what reaches the recording proxy, which
 * warnings appear and what the label shows afterwards. Each box is a model connected online to a
 * proxy plus a view on it; the fixture remembers the latest pair in `model` and `proxy`. Typed
 * text runs from the label's editor through the view's check and conversion to the proxy, while
 * device values run the other way, from the model to the label. The data type decides the
 * conversion, and the display option decides between hex and ASCII and whether the mode button is
 * shown.
 */
#include "KorvelJuceHeader.h"
#include "XEntryViewTestSupport.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlCTLTextBoxComponent.h"
#include "KorvelDataModel/KorvelControl/XControlCTLTextBoxComponent.h"

#include <gtest/gtest.h>

using namespace XControlViewTest;
using namespace XEntryViewTest;

namespace
{
    constexpr KorvelObjectID C_logicTextBoxID = 116005;

    const String C_percentageWarning ("Percentage value need to be within 0.0 and 100.0");
    const String C_addressWarning ("Invalid IP address.");
    const String C_asciiWarning ("Hex data contains non ASCII data, cannot switch to ASCII display mode.");

    // Takes ints so that bytes such as 0x80 can be written without casts; each is cut to its low
    // eight bits.
    MemoryBlock xbytes (std::initializer_list<int> values)
    {
        MemoryBlock block;
        for (int v : values)
        {
            const auto byte = (uint8) v;
            block.append (&byte, 1);
        }
        return block;
    }

    class XGUIControlCTLTextBoxTest : public XEntryViewFixture
    {
    protected:
        // A control-logic text box of the data type and display option, online through a
        // recording proxy, its view shown in run-time mode and placed 160 by 30.
        XGUIControlCTLTextBoxComponent& xtextBox (int type, int option, const String& more = {})
        {
            auto& entry = xentry<XControlCTLTextBoxComponent> (C_logicTextBoxID,
                                                               "TEXT_VT=\"" + String (type) + "\" HEX_CONV=\"" + String (option) + "\" " + more,
                                                               xaddress (6), 160, 30);
            // Connecting also clears the recorded writes, so a test counts only what it causes
            // itself. The proxy may be null, which the table test checks before using it.
            proxy = xconnect (entry);
            // Building another box moves `model` and `proxy` on to it, so the helpers below work
            // on the latest box only.
            model = &entry;
            auto& view = xshow (std::make_unique<XGUIControlCTLTextBoxComponent> (model), KorvelGUIRunTimeMode);
            view.XobtainDataFromModel();
            view.resized();
            return view;
        }

        // Types the text into the label's editor and commits it, as the user does.
        static void xtype (XGUIControlCTLTextBoxComponent& view, const String& text)
        {
            auto& label = view.XgetLabel();
            label.showEditor();
            ASSERT_NE (label.getCurrentTextEditor(), nullptr);
            // Setting the text sends no change message, so nothing is handled until the editor
            // closes. Passing false to hideEditor keeps the typed text and commits it; true would
            // discard it.
            label.getCurrentTextEditor()->setText (text, false);
            label.hideEditor (false);
        }

        // Gives the control a value as the device would and lets the view show it.
        template <typename Value>
        void xshowValue (XGUIControlCTLTextBoxComponent& view, const Value& value)
        {
            // A failed assertion leaves only this helper, not the test that called it. The handler
            // is then called directly, so the label is up to date when the helper returns.
            ASSERT_TRUE (model->XupdateNetworkDSPValue (value));
            view.XcontrolComponentValueChangedHandler (model);
        }

        XControlCTLTextBoxComponent* model = nullptr;
        XControlBaseTest::XRecordingProxy* proxy = nullptr;
    };
}

TEST_F (XGUIControlCTLTextBoxTest, TypedTextIsCheckedAndConvertedByTheDataType)
{
    struct XEntryCase
    {
        int type, option;
        const char* attributes;
        bool leaveHex;       // press the mode button first (hex to ASCII)
        String typed;
        var sent;            // void: nothing is sent
        String warning;      // empty: no warning
    };

    // Percentages are cut to one decimal and not rounded: 99.99 gives 99.9. The range is checked
    // on the typed number, so 100.05 is refused although cutting it would give 100.0. MAX_ASCII
    // limits text typed as ASCII but not hex entry, where eleven bytes pass a limit of 2. In a
    // text, a byte that is not ASCII, such as e9, becomes the replacement character, while a block
    // keeps its bytes as they are. Number entry stops at the first letter, so 42abc gives 42.
    const XEntryCase cases[] = {
        { 3, 0, "", false, "12.34", var (12.3), {} },
        { 3, 0, "", false, "99.99", var (99.9), {} },
        { 3, 0, "", false, "100", var (100.0), {} },
        { 3, 0, "", false, "100.05", var(), C_percentageWarning },
        { 3, 0, "", false, "-0.1", var(), C_percentageWarning },
        { 0, 0, "MAX_ASCII=\"8\"", false, "ninechars", var(), "Text cannot be longer than 8 Characters" },
        { 0, 0, "MAX_ASCII=\"8\"", false, "eightchr", var ("eightchr"), {} },
        { 0, 1, "MAX_ASCII=\"8\"", false, "48 69", var ("Hi"), {} },
        { 0, 1, "MAX_ASCII=\"2\"", false, "48 65 6c 6c 6f 20 57 6f 72 6c 64", var ("Hello World"), {} },
        { 0, 1, "", false, "e9 41", var (String (CharPointer_UTF8 ("\xef\xbf\xbd" "A"))), {} },
        { 0, 1, "MAX_ASCII=\"3\"", true, "ABCD", var(), "Text cannot be longer than 3 Characters" },
        { 1, 0, "", false, "42abc", var (42), {} },
        { 2, 0, "", false, "3.25", var (3.25), {} },
        { 4, 0, "", false, "41 0d 42", var (xbytes ({ 0x41, 0x0d, 0x42 })), {} },
        { 4, 2, "MAX_ASCII=\"3\"", false, "ABCD", var(), "Text cannot be longer than 3 Characters" },
        { 4, 2, "MAX_ASCII=\"3\"", false, "AB", var (xbytes ({ 0x41, 0x42 })), {} },
        { 5, 0, "", false, "192.168.1.300", var(), C_addressWarning },
        { 5, 0, "", false, "192.168.1.30", var ("192.168.1.30"), {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("type " + String (c.type) + " option " + String (c.option) + " typed " + c.typed);
        auto& view = xtextBox (c.type, c.option, c.attributes);
        ASSERT_NE (proxy, nullptr);
        if (c.leaveHex)
        {
            view.XgetModeButton().triggerClick();
            // triggerClick only posts the click; the mode changes once the message loop has run.
            GuiTestSupport::pumpMessages (10);
        }
        // The responder is shared by all the cases, so warnings from earlier ones are dropped
        // before typing.
        responder.texts.clear();

        xtype (view, c.typed);

        if (c.sent.isVoid())
        {
            EXPECT_TRUE (proxy->writes.empty());
        }
        else
        {
            // Exactly one write is allowed: committing the editor must not send the value twice.
            ASSERT_EQ (proxy->writes.size(), 1u);
            const var& written = proxy->writes[0].value;
            // Blocks are compared by content. The last branch serves whole numbers and decimals
            // alike, since both convert to double.
            if (c.sent.isBinaryData())
                EXPECT_TRUE (written.isBinaryData() && *written.getBinaryData() == *c.sent.getBinaryData());
            else if (c.sent.isString())
                EXPECT_EQ (written.toString(), c.sent.toString());
            else
                EXPECT_DOUBLE_EQ ((double) written, (double) c.sent);
        }

        if (c.warning.isEmpty())
            EXPECT_TRUE (responder.texts.isEmpty()) << responder.texts.joinIntoString ("|");
        else
            EXPECT_EQ (responder.texts, StringArray (c.warning));

        // The label shows the control's value again, never a refused text.
        if (c.sent.isVoid())
            EXPECT_NE (view.XgetLabel().getText(), c.typed);
    }
}

TEST_F (XGUIControlCTLTextBoxTest, APercentageWithoutDigitsIsSentAsZero)
{
    auto& view = xtextBox (3, 0);
    // Starts from a value other than zero, so that the 0.0 below must come from the typed letters.
    ASSERT_TRUE (model->XupdateNetworkDSPValue (42.5));
    proxy->writes.clear();
    xtype (view, "letters");
    ASSERT_EQ (proxy->writes.size(), 1u);
    EXPECT_DOUBLE_EQ ((double) proxy->writes[0].value, 0.0);
    EXPECT_TRUE (responder.texts.isEmpty());
}

TEST_F (XGUIControlCTLTextBoxTest, TheModeButtonSwitchesTextsBetweenHexAndASCII)
{
    auto& view = xtextBox (0, 1);
    auto& button = view.XgetModeButton();
    EXPECT_TRUE (button.isVisible());
    // Of the 160 by 30 view the label takes the left 120 and the button the rest, less one pixel
    // at the top, right and bottom: 160 - 120 - 1 = 39 wide and 30 - 2 = 28 high.
    EXPECT_EQ (button.getBounds(), Rectangle<int> (120, 1, 39, 28));
    EXPECT_EQ (view.XgetLabel().getBounds(), Rectangle<int> (0, 0, 120, 30));

    xshowValue (view, String ("Hello"));
    EXPECT_EQ (view.XgetLabel().getText(), "48 65 6c 6c 6f");
    EXPECT_EQ (button.getButtonText(), "Hex");

    button.triggerClick();
    GuiTestSupport::pumpMessages (10);
    // The switch changes only how the text is shown; the five hex pairs and Hello are the same
    // value.
    EXPECT_FALSE (view.XisHexMode());
    EXPECT_EQ (view.XgetLabel().getText(), "Hello");
    EXPECT_EQ (button.getButtonText(), "ASCII");

    // Back to hex is never refused.
    button.triggerClick();
    GuiTestSupport::pumpMessages (10);
    EXPECT_TRUE (view.XisHexMode());
    EXPECT_TRUE (responder.texts.isEmpty());
}

TEST_F (XGUIControlCTLTextBoxTest, BytesThatASCIICannotShowKeepTheViewInHex)
{
    auto& view = xtextBox (4, 2);
    EXPECT_FALSE (view.XisHexMode());
    EXPECT_EQ (view.XgetModeButton().getButtonText(), "ASCII");

    // 0x80 is the first value above the ASCII range. The view changes to hex by itself, and
    // without a warning, because the value came from the device and not from a click.
    xshowValue (view, xbytes ({ 0x80 }));
    EXPECT_TRUE (view.XisHexMode());
    EXPECT_EQ (view.XgetLabel().getText(), "80");
    EXPECT_EQ (view.XgetModeButton().getButtonText(), "Hex");

    view.XgetModeButton().triggerClick();
    GuiTestSupport::pumpMessages (10);
    // Asking for ASCII while such a byte is held is refused with a warning, and mode and label
    // stay as they were.
    EXPECT_EQ (responder.texts, StringArray (C_asciiWarning));
    EXPECT_TRUE (view.XisHexMode());
    EXPECT_EQ (view.XgetLabel().getText(), "80");
}

TEST_F (XGUIControlCTLTextBoxTest, OptionThreeShowsBytesAsPrintableASCIIWithoutAButton)
{
    auto& view = xtextBox (4, 3);
    xshowValue (view, xbytes ({ 0x41, 0x0d, 0x42 }));
    // The carriage return 0x0d cannot be printed, so a dot takes its place and the text keeps one
    // character for each byte.
    EXPECT_EQ (view.XgetLabel().getText(), "A.B");
    EXPECT_FALSE (view.XisHexMode());
    EXPECT_FALSE (view.XgetModeButton().isVisible());
    // The label stays 120 wide although no button is shown beside it; only option 0 gives it the
    // full width.
    EXPECT_EQ (view.XgetLabel().getBounds(), Rectangle<int> (0, 0, 120, 30));

    // Option 0 shows blocks as hex over the whole view, whatever the mode.
    auto& plain = xtextBox (4, 0);
    xshowValue (plain, xbytes ({ 0x41, 0x42 }));
    EXPECT_EQ (plain.XgetLabel().getText(), "41 42");
    EXPECT_EQ (plain.XgetLabel().getBounds(), Rectangle<int> (0, 0, 160, 30));
    GuiTestSupport::screenshot ("control-logic-text-boxes");
}

TEST_F (XGUIControlCTLTextBoxTest, ANonControllableBoxOnlyPassesCtrlPressesOn)
{
    auto& view = xtextBox (0, 0, "NON_CONTROLLABLE=\"TRUE\"");
    auto& label = view.XgetLabel();
    // Called through Component, where the method is public; being virtual, it still reaches the
    // label's own handler. A double click would normally open the editor.
    static_cast<Component&> (label).mouseDoubleClick (xevent (label, { 10, 10 }));
    EXPECT_EQ (label.getCurrentTextEditor(), nullptr);

    const ModifierKeys ctrl (ModifierKeys::leftButtonModifier | ModifierKeys::ctrlModifier);
    page.requests.clear();
    // The release is tried first, on its own, to show that it passes nothing on; the selection
    // request comes from the press alone.
    label.mouseUp (xevent (label, { 5, 5 }, ctrl));
    EXPECT_TRUE (page.requests.isEmpty()) << page.requests.joinIntoString (", ");
    label.mouseDown (xevent (label, { 5, 5 }, ctrl));
    EXPECT_TRUE (page.requests.contains ("toggle select view")) << page.requests.joinIntoString (", ");
}
