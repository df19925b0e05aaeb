#include "XConsole3rdPartyTestSupport.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelDataModel/KorvelControl/XControlLedComponent.h"
#include "PalvetDialogTestSupport.h"
#include <functional>

using namespace thirdpartydialogtest;
using Screen = XConsole3rdPartyScreen;

namespace
{
    const KeyPress C_return (KeyPress::returnKey);
    const KeyPress C_escape (KeyPress::escapeKey);
    const KeyPress C_focusLoss;

    class XConsole3rdPartyDialogTest : public XConsole3rdPartyFixture {};
}

// One entry per typed field: what is typed into which editor, how it ends, the warning it gives
// (0: none) and what the working copy then holds. Each starts from a fresh opening of the
// same address (10.77.0.2:502, range 0 to 100, one decimal).
TEST_F (XConsole3rdPartyDialogTest, TypedFieldsAreStoredIgnoredOrRefusedWithTheirWarning)
{
    struct Case
    {
        const char* name;
        Screen::XEditorID editor;
        const char* typed;
        KeyPress key;
        int literal;
        std::function<void (const XDSP3rdPartyParameterID&)> check;
    };

    auto port = [] (unsigned int expected) { return [expected] (const XDSP3rdPartyParameterID& a) { EXPECT_EQ (a.port, expected); }; };
    auto address = [] (const char* expected) { return [expected] (const XDSP3rdPartyParameterID& a) { EXPECT_EQ (a.ipAddress, String (expected)); }; };
    auto range = [] (int maximum, int minimum)
    {
        return [=] (const XDSP3rdPartyParameterID& a) { EXPECT_EQ (a.XgetDSPMax(), maximum); EXPECT_EQ (a.XgetDSPMin(), minimum); };
    };

    const Case cases[] = {
        { "port 0", Screen::C_portEditor, "0", C_return, 143, port (502) },
        { "port -1", Screen::C_portEditor, "-1", C_return, 143, port (502) },
        { "port 65536", Screen::C_portEditor, "65536", C_focusLoss, 143, port (502) },
        { "port past 32 bits", Screen::C_portEditor, "4294967798", C_return, 143, port (502) },
        { "port 65535", Screen::C_portEditor, "65535", C_return, 0, port (65535) },
        { "port unchanged", Screen::C_portEditor, "502", C_return, 0, port (502) },
        { "port escaped", Screen::C_portEditor, "8080", C_escape, 0, port (502) },
        { "empty address", Screen::C_addressEditor, "", C_return, 0, address ("10.77.0.2") },
        { "address 1.2.3", Screen::C_addressEditor, "1.2.3", C_return, 53, address ("10.77.0.2") },
        { "address 0.0.0.0", Screen::C_addressEditor, "0.0.0.0", C_focusLoss, 53, address ("10.77.0.2") },
        { "address stored", Screen::C_addressEditor, "10.77.0.9", C_return, 0, address ("10.77.0.9") },
        { "address escaped", Screen::C_addressEditor, "10.77.0.9", C_escape, 0, address ("10.77.0.2") },
        { "maximum below minimum", Screen::C_maximumEditor, "-5", C_return, 145, range (1000, 0) },
        { "maximum abc", Screen::C_maximumEditor, "abc", C_return, 0, range (1000, 0) },
        { "maximum past 32 bits", Screen::C_maximumEditor, "999999999", C_return, 0, range (1000, 0) },
        { "maximum a lone minus", Screen::C_maximumEditor, "-", C_focusLoss, 0, range (1000, 0) },
        { "maximum 12.5", Screen::C_maximumEditor, "12.5", C_return, 0, range (125, 0) },
        { "minimum above maximum", Screen::C_minimumEditor, "200", C_return, 146, range (1000, 0) },
        { "minimum -3.25", Screen::C_minimumEditor, "-3.25", C_focusLoss, 0, range (1000, -32) },
        { "description", Screen::C_descriptionEditor, "Amplifier", C_focusLoss, 0,
          [] (const XDSP3rdPartyParameterID& a) { EXPECT_EQ (a.XgetParameterDescriptionName(), "Amplifier"); } },
        { "bad hex write", Screen::C_writeEditor, "01 1ff", C_return, 147,
          [] (const XDSP3rdPartyParameterID& a) { EXPECT_EQ (a.XgetWriteRawString(), "01 1ff"); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XDSP3rdPartyParameterID stored;
        xtextDevice (stored);
        thirdpartytest::Settings { stored }.decimals (1).range (0, 1000);
        if (String (c.name) == "bad hex write")
            thirdpartytest::Settings { stored }.stringFormat (Korvel3rdPartyStringFormatHex).write ("01 02");
        const auto before = xxml (stored);

        xopen (stored);
        responder.texts.clear();
        xtype (c.editor, c.typed, c.key);

        const auto& working = xscreen().XgetWorkingCopy();
        c.check (working);
        if (c.literal == 0)
            EXPECT_TRUE (responder.texts.isEmpty()) << responder.texts.joinIntoString ("|");
        else
            EXPECT_EQ (responder.texts, StringArray (XLiteral::XgetString (c.literal)));

        // The editor shows what the working copy holds, a refused or escaped text is gone.
        auto& editor = xscreen().XgetEditor (c.editor);
        if (c.editor == Screen::C_portEditor)
            EXPECT_EQ (editor.getText(), String (working.port));
        if (c.editor == Screen::C_addressEditor)
            EXPECT_EQ (editor.getText(), working.ipAddress);
        if (c.editor == Screen::C_maximumEditor)
            EXPECT_EQ (editor.getText(), working.XconvertDSPRawToDSPString (working.XgetDSPMax()));

        // Nothing reached the stored address.
        EXPECT_EQ (xxml (stored), before);
        GuiTestSupport::closeModalComponents();
    }
}

TEST_F (XConsole3rdPartyDialogTest, TheConnectionTestIsOfferedForTCPAnAddressAndAPortBelow65535)
{
    XDSP3rdPartyParameterID stored;
    xtextDevice (stored);
    xopen (stored);
    auto& screen = xscreen();
    EXPECT_TRUE (screen.XgetConnectionTestButton().isVisible());
    EXPECT_EQ (screen.XgetStatusLabel().getText(), XLabelText::XgetLabel (510));

    xtype (Screen::C_portEditor, "65535", C_return);
    EXPECT_EQ (screen.XgetWorkingCopy().port, 65535u);
    EXPECT_FALSE (screen.XgetConnectionTestButton().isVisible());
    EXPECT_FALSE (screen.XgetStatusLabel().isVisible());

    xtype (Screen::C_portEditor, "65534", C_return);
    EXPECT_TRUE (screen.XgetConnectionTestButton().isVisible());
}

TEST_F (XConsole3rdPartyDialogTest, ChoosingUDPTurnsReadingOffAndHidesItsParts)
{
    XDSP3rdPartyParameterID stored;
    xtextDevice (stored);
    xopen (stored);
    auto& screen = xscreen();
    ASSERT_TRUE (screen.XgetReadToggle().getToggleState());
    ASSERT_TRUE (screen.XgetReadBytesCaption().isVisible());
    ASSERT_TRUE (screen.XgetTestReadButton().isVisible());

    xchoose (Screen::C_protocolList, 2);

    const auto& working = screen.XgetWorkingCopy();
    EXPECT_EQ (working.transport, 1);
    EXPECT_FALSE (working.XgetReadEnable());
    EXPECT_FALSE (screen.XgetReadToggle().getToggleState());
    EXPECT_FALSE (screen.XgetReadToggle().isEnabled());
    EXPECT_FALSE (screen.XgetKeepConnectedToggle().isVisible());
    EXPECT_FALSE (screen.XgetConnectionTestButton().isVisible());
    EXPECT_FALSE (screen.XgetReadBytesCaption().isVisible());
    EXPECT_FALSE (screen.XgetReplyBytesCaption().isVisible());
    EXPECT_FALSE (screen.XgetTestReadButton().isVisible());
    EXPECT_FALSE (screen.XgetEditor (Screen::C_readEditor).isEnabled());
    EXPECT_TRUE (screen.XgetTestWriteButton().isVisible()) << "writing goes on over UDP";
}

TEST_F (XConsole3rdPartyDialogTest, TheIntegerFormatsLeaveOneValueLength)
{
    struct Case { int itemID; int length; };
    for (const auto c : { Case { 3, 4 }, Case { 4, 2 }, Case { 5, 1 }, Case { 6, 3 } })
    {
        SCOPED_TRACE (c.itemID);
        XDSP3rdPartyParameterID stored;
        xtextDevice (stored);
        xopen (stored);
        auto& screen = xscreen();

        xchoose (Screen::C_valueFormatList, c.itemID);

        auto& lengths = screen.XgetList (Screen::C_writeLengthList);
        ASSERT_EQ (lengths.getNumItems(), 1);
        EXPECT_EQ (lengths.getItemId (0), c.length);
        EXPECT_EQ (screen.XgetList (Screen::C_replyLengthList).getNumItems(), 1);
        EXPECT_FALSE (screen.XgetDecimalsLabel().isVisible()) << "decimals belong to the decimal text only";
        GuiTestSupport::closeModalComponents();
    }

    // "None" hides the range and every value position; the decimal text shows the decimals.
    XDSP3rdPartyParameterID stored;
    xtextDevice (stored);
    xopen (stored);
    auto& screen = xscreen();
    EXPECT_TRUE (screen.XgetDecimalsLabel().isVisible());
    xchoose (Screen::C_valueFormatList, 1);
    EXPECT_FALSE (screen.XgetMaximumLabel().isVisible());
    EXPECT_FALSE (screen.XgetEditor (Screen::C_maximumEditor).isVisible());
    EXPECT_FALSE (screen.XgetList (Screen::C_writeStartList).isVisible());
    EXPECT_FALSE (screen.XgetDecimalsLabel().isVisible());
}

TEST_F (XConsole3rdPartyDialogTest, CancelAfterManyEditsLeavesTheAddressAsItWas)
{
    XDSP3rdPartyParameterID stored;
    xtextDevice (stored);
    const auto before = xxml (stored);
    auto& dialog = xopen (stored);

    xtype (Screen::C_addressEditor, "10.77.0.7", C_return);
    xtype (Screen::C_portEditor, "4000", C_focusLoss);
    xtype (Screen::C_writeEditor, "PUT 0000", C_return);
    xtype (Screen::C_maximumEditor, "50", C_return);
    xchoose (Screen::C_checkSumList, 4);
    xchoose (Screen::C_startByteList, 0x02);
    xchoose (Screen::C_protocolList, 2);
    ASSERT_EQ (xscreen().XgetWorkingCopy().ipAddress, "10.77.0.7");

    GuiTestSupport::click (dialog.XgetCancelButton());

    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return owner.calls.size() == 1; }));
    EXPECT_EQ (owner.calls[0], std::make_pair (C_dialogID, XConsole3rdPartyDialog::C_resultCancel));
    EXPECT_EQ (xxml (stored), before);

    // The next opening starts again from the stored address.
    xopen (stored);
    EXPECT_EQ (xscreen().XgetWorkingCopy().ipAddress, "10.77.0.2");
    EXPECT_EQ (xscreen().XgetEditor (Screen::C_portEditor).getText(), "502");
}

TEST_F (XConsole3rdPartyDialogTest, OkCopiesTheWorkingCopyAndAlignsTheControlsUnsetRange)
{
    XControlLedComponent led;
    led.XcreateInitial3rdPartyControlParameter();
    auto* stored = dynamic_cast<XDSP3rdPartyParameterID*> (led.XgetFirstControlParamID());
    ASSERT_NE (stored, nullptr);
    xtextDevice (*stored);
    ASSERT_EQ (led.XgetUIRawMaxValue(), XControlBaseComponent::C_unsetUIRawMax);

    auto& dialog = xopen (*stored, true, false, &led);
    xtype (Screen::C_maximumEditor, "250", C_return);
    xtype (Screen::C_minimumEditor, "-20", C_return);
    xtype (Screen::C_addressEditor, "10.77.0.5", C_focusLoss);
    GuiTestSupport::click (dialog.XgetOkButton());

    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return owner.calls.size() == 1; }));
    EXPECT_EQ (owner.calls[0], std::make_pair (C_dialogID, XConsole3rdPartyDialog::C_resultOk));
    EXPECT_EQ (stored->ipAddress, "10.77.0.5");
    EXPECT_EQ (stored->XgetDSPMax(), 250);
    EXPECT_EQ (stored->XgetDSPMin(), -20);
    EXPECT_EQ (stored->XgetWriteRawString(), "SET 0000");
    EXPECT_EQ (led.XgetUIRawMaxValue(), 250);
    EXPECT_EQ (led.XgetUIRawMinValue(), -20);
    EXPECT_EQ (led.XgetUIRawStep(), 1);
    // The device ID follows the new address, as a freshly keyed address's does.
    XDSP3rdPartyParameterID fresh;
    fresh.XcopyFromIDObject (stored);
    fresh.XregenerateProxyKey();
    EXPECT_EQ (stored->XgetDevicePhysicalID(), fresh.XgetDevicePhysicalID());

    // A LED opens with the write part disabled and shaded.
    EXPECT_FALSE (xscreen().XgetWriteToggle().isEnabled());
}

// The close button and Escape never read as Ok.
TEST_F (XConsole3rdPartyDialogTest, TheCloseButtonAndEscapeChangeNothingAndReportCancel)
{
    XDSP3rdPartyParameterID stored;
    xtextDevice (stored);
    const auto before = xxml (stored);
    auto& dialog = xopen (stored);
    xtype (Screen::C_addressEditor, "10.77.0.7", C_return);

    // Escape in an editor only puts the stored value back; the window stays.
    auto& port = xscreen().XgetEditor (Screen::C_portEditor);
    ASSERT_TRUE (GuiTestSupport::takeFocus (port));
    GuiTestSupport::typeText (*dialog.getTopLevelComponent(), "9");
    ASSERT_TRUE (GuiTestSupport::xdotoolKey (port, "Escape"));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return port.getText() == "502"; }));
    GuiTestSupport::pumpMessages (100);
    EXPECT_TRUE (dialog.isShowing());
    EXPECT_TRUE (owner.calls.empty());

    PalvetDialogTest::xsaveScreenshot (GuiTestSupport::snapshot (*dialog.getTopLevelComponent()), "XConsole3rdPartyDialog.png");
    ASSERT_TRUE (GuiTestSupport::closeLikeWindowManager (*dialog.getTopLevelComponent()));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return owner.calls.size() == 1; }));
    EXPECT_EQ (owner.calls[0], std::make_pair (C_dialogID, 1));
    EXPECT_EQ (dialog.XgetCancelResult(), 1);
    EXPECT_EQ (xxml (stored), before);
}

TEST_F (XConsole3rdPartyDialogTest, TheDialogLaysOutItsScreenAndButtons)
{
    XDSP3rdPartyParameterID stored;
    xtextDevice (stored);
    auto& dialog = xopen (stored);
    EXPECT_EQ (dialog.getWidth(), XConsole3rdPartyDialog::C_dialogWidth);
    EXPECT_EQ (dialog.getHeight(), XConsole3rdPartyDialog::C_dialogHeight);
    EXPECT_EQ (xscreen().getHeight(), Screen::C_activeHeight);
    EXPECT_EQ (dialog.XgetOkButton().getBounds(), Rectangle<int> (840 / 2 - 110, 606 - 35, 70, 30));
    EXPECT_EQ (dialog.XgetCancelButton().getBounds(), Rectangle<int> (840 / 2 + 40, 606 - 35, 70, 30));
    EXPECT_EQ (XConsole3rdPartyDialog::XgetScrollWindow()->getBounds(), Rectangle<int> (0, 0, 841, 556));
    EXPECT_EQ (xscreen().getWidth(), XConsole3rdPartyDialog::C_screenMinimumWidth);

    // A wider dialog widens the screen; a narrower one keeps it 825 wide and scrolls.
    dialog.setSize (1000, 610);
    EXPECT_EQ (xscreen().getWidth(), 976);
    dialog.setSize (700, 610);
    EXPECT_EQ (xscreen().getWidth(), 825);
}
