/*
 * These tests run the generic-protocol control dialog in a real modal window and compare three
 * states: the text an editor shows, the screen's working copy, and the parameter that belongs to
 * the control. A test first binds a text box control to one of the protocols filed by the fixture,
 * then opens the dialog on that parameter and types, clicks or selects as a user would. Edits
 * reach the working copy when Return is pressed, and the control's parameter only through "Ok".
 * The protocols live in a shared library manager and the dialog is a shared instance, so both have
 * to be cleared after each test.
 */
#include "KorvelJuceHeader.h"
#include "KorvelUtility/XLabelText.h"
#include "PalvetDialogTestSupport.h"
#include "KorvelGUIComponent/XEntryViewTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XGenericProtocolDefinition.h"
#include "KorvelDataModel/KorvelControl/XControlTextBoxComponent.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleGenericControlDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleGenericControlScreen.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XXMLReader.h"

#include <gtest/gtest.h>
#include <vector>

using namespace GuiTestSupport;

/*  The generic-protocol control dialog in its modal window, editing the generic parameter ID of
    a text box control against protocols of the catalogue. */
namespace
{
    constexpr KorvelObjectID C_genericTextBoxID = 116004;
    constexpr unsigned int C_threeKeys = 2100001;   // keys: UInt16 "Channel", binary "Address", text "Zone"
    constexpr unsigned int C_twoKeys = 2100002;     // keys: UInt8 "Bank", Int32 "Offset"
    constexpr unsigned int C_badTypes = 2100003;    // keys of types 14 and -1 from a file
    constexpr int C_dialogID = 5;

    // The keys and messages are finished XML elements and go in as they are, and the description
    // is not escaped, so it must hold no quotes or angle brackets. ID 2100002 gives the name
    // "P2100002", while the description is the text the protocol box shows.
    String xgenericProtocol (unsigned int id, const String& description, const String& keys, const String& messages)
    {
        return "<DEFINITION ID=\"" + String (id) + "\" NAME=\"P" + String (id) + "\" DESC=\"" + description
             + "\" TRANSPORT=\"0\" FRAME_TYPE=\"4\">" + keys + messages + "</DEFINITION>";
    }

    // The type is the bare number of the key's data type, so a test can also write numbers outside
    // the type table. The value is the default as text: "7" for a number, "01 02" for bytes.
    String xgenericKey (int id, int type, const String& name, const String& value)
    {
        return "<KEY_PARAM_ID ID=\"" + String (id) + "\" PARAM_ID_D_TYPE=\"" + String (type) + "\" NAME=\"" + name
             + "\" DEFAULT=\"" + value + "\"/>";
    }

    // Message boxes show the description, and the ID is what the parameter stores as its write or
    // read message.
    String xgenericMessage (int id, const String& description)
    {
        return "<MSG ID=\"" + String (id) + "\" NAME=\"M" + String (id) + "\" DESC=\"" + description + "\"/>";
    }

    // Parses the text, loads a definition from it and files it under its ID. Filing replaces an
    // entry with the same ID, so a second call with a known ID plays the part of a new protocol
    // version.
    XObjectDefinition::Ptr xfileProtocol (unsigned int id, const String& text)
    {
        String error;
        const auto element = XXMLReader::XparseText (text, error);
        EXPECT_NE (element, nullptr) << error;
        XObjectDefinition::Ptr definition (new XGenericProtocolDefinition());
        // The load returns the ID it read from the XML, so this also proves that the text carries
        // the ID under which it is filed next.
        EXPECT_EQ (definition->XloadXML (element.get()), id);
        EXPECT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryGenericProtocol, id, definition));
        return definition;
    }

    // A test calls xcontrol, then xopen with the parameter it returned, then xenter for each edit.
    // xopen relies on the control that the last xcontrol call stored.
    class XGenericDialogTest : public XEntryViewTest::XEntryViewFixture
    {
    protected:
        void SetUp() override
        {
            // The protocols have to be in the catalogue before xcontrol runs, because it looks up
            // the definition to fill in the key defaults.
            XEntryViewTest::XEntryViewFixture::SetUp();
            xfileProtocol (C_threeKeys, xgenericProtocol (C_threeKeys, "Three keys", xgenericKey (0, 3, "Channel", "7") + xgenericKey (1, 1, "Address", "01 02")
                                                                       + xgenericKey (2, 12, "Zone", "Hall"),
                                           xgenericMessage (1, "Set level") + xgenericMessage (2, "Get level") + xgenericMessage (3, "Level reply")));
            xfileProtocol (C_twoKeys, xgenericProtocol (C_twoKeys, "Two keys", xgenericKey (0, 2, "Bank", "3") + xgenericKey (1, 8, "Offset", "-4"),
                                         xgenericMessage (1, "Store") + xgenericMessage (5, "Recall")));
            xfileProtocol (C_badTypes, xgenericProtocol (C_badTypes, "Odd types", xgenericKey (0, 14, "Future", "1") + xgenericKey (1, -1, "Broken", "1"), {}));
            XModalDialog::XaddDialogResultListener (&owner);
        }

        void TearDown() override
        {
            // The order matters: the window is closed while the dialog still exists, the listener
            // goes before the fixture member it points to, and the dialog instance is cleared
            // before its protocols leave the catalogue.
            closeModalComponents();
            XModalDialog::XremoveDialogResultListener (&owner);
            XConsoleGenericControlDialog::XclearInstance();
            for (auto id : { C_threeKeys, C_twoKeys, C_badTypes })
                XDefinitionLibraryManager::XgetInstance()->XremoveDefinition (KorvelDefintionLibraryGenericProtocol, id);
            XEntryViewTest::XEntryViewFixture::TearDown();
        }

        // A text box bound to a generic parameter of the protocol (0: none), its keys the
        // protocol's defaults and messages 1 and 3 chosen.
        XDSPGenericParameterID& xcontrol (unsigned int protocol)
        {
            // The entry is made with empty arguments and then given its initial generic parameter,
            // which the cast below expects to find as the first one.
            auto& entry = xentry<XControlTextBoxComponent> (C_genericTextBoxID, {}, {});
            entry.XcreateInitialGenericControlParameter();
            control = &entry;
            auto* address = dynamic_cast<XDSPGenericParameterID*> (entry.XgetFirstControlParamID());
            EXPECT_NE (address, nullptr);
            // The setters report through this flag whether they changed something; the fixture has
            // no use for the answer.
            bool changed = false;
            address->XsetDeviceIPString ("10.77.0.2");
            address->XsetProtocolID (protocol, changed);
            address->XsetWriteMessageID (protocol != 0 ? 1u : 0u, changed);
            address->XsetReadMessageID (protocol != 0 ? 3u : 0u, changed);
            // Protocol 0 has no definition, so the parameter keeps no keys and the dialog opens
            // without key rows.
            if (auto definition = XDefinitionLibraryManager::XgetInstance()->XgetDefinition (protocol))
                dynamic_cast<XGenericProtocolDefinition*> (definition.get())->XinitializeParameterIDData (address);
            return *address;
        }

        // Opens the dialog for the control as a control view does and waits until it shows.
        XConsoleGenericControlScreen& xopen (XDSPGenericParameterID& address)
        {
            // The setup call hands back the dialog already loaded with the parameter. Opening it a
            // second time in one test therefore shows the parameter's current values, not the
            // edits left from before.
            dialog = dynamic_cast<XConsoleGenericControlDialog*> (XConsoleGenericControlDialog::XsetupGenericControlDialog (control, &address));
            EXPECT_NE (dialog, nullptr);
            XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetLabel (427), true, false, C_dialogID);
            EXPECT_TRUE (pumpUntil ([this] { return dialog->isShowing(); }));
            pumpMessages (30);
            return *XConsoleGenericControlDialog::XgetScreen();
        }

        // Types the text into the editor as the user does (its text selected first) and presses Return.
        void xenter (TextEditor& editor, const String& text)
        {
            // Keys go to the focused component, so focus comes first. A failed ASSERT here leaves
            // only this helper; the calling test goes on.
            ASSERT_TRUE (takeFocus (editor));
            editor.selectAll();
            // Typing an empty text would press no key and leave the selected text in place, so the
            // delete key clears it instead.
            if (text.isEmpty())
                pressKey (editor, KeyPress (KeyPress::deleteKey));
            else
                typeText (editor, text);
            pressKey (editor, KeyPress (KeyPress::returnKey));
            // The editor's reaction to Return may be posted as a message. Pumping here lets
            // callers check the result straight away.
            ASSERT_TRUE (pumpPosted());
        }

        // True once no modal component is left at all, not just this dialog.
        bool xclosed()    { return pumpUntil ([] { return ModalComponentManager::getInstance()->getNumModalComponents() == 0; }); }

        // Set by xcontrol and read by xopen.
        XControlTextBoxComponent* control = nullptr;
        // Set by xopen; the fixture does not own it, and XclearInstance in TearDown ends its use.
        XConsoleGenericControlDialog* dialog = nullptr;
        // Records each closing as a pair of dialog ID and result, where 0 stands for "Ok" and 1
        // for a cancel.
        PalvetDialogTest::XModalResults owner;
    };

    // Reads the stored bytes directly from the attribute buffer, past the screen's own formatting,
    // so a display error cannot hide a storage error. Three bytes come out as "0a 1b ff".
    String xkeyBytes (const XDSPGenericParameterID& address, unsigned int index)
    {
        const auto& keys = address.XgetKeyAttributes();
        return String::toHexString (keys.XgetBuffer() + keys.XgetAttrPosition (index), (int) keys.XgetAttrLength (index));
    }
}

TEST_F (XGenericDialogTest, AProtocolWithThreeKeysShowsThreeRowsOnAScreen435High)
{
    auto& address = xcontrol (C_threeKeys);
    auto& screen = xopen (address);

    // The height is 330 plus 25 for each key row plus 30: with three keys, 330 + 75 + 30 = 435.
    EXPECT_EQ (screen.getHeight(), 435);
    ASSERT_EQ (screen.XgetNumberOfKeyParameters(), 3);
    EXPECT_EQ (screen.XgetKeyNameLabel (0)->getText(), "Channel :");
    EXPECT_EQ (screen.XgetKeyTypeLabel (0)->getText(), "Unsigend 16 bit Integer");
    EXPECT_EQ (screen.XgetKeyTypeLabel (1)->getText(), "Binary Data (Hex)");
    EXPECT_EQ (screen.XgetKeyEditor (0)->getText(), "7");
    EXPECT_EQ (screen.XgetKeyEditor (1)->getText(), "01 02");
    EXPECT_EQ (screen.XgetKeyEditor (2)->getText(), "Hall");
    // Row 2 starts two rows of 25 below the first, at 330 + 20 + 50 = 400. The width leaves a
    // margin of 20 on the right, since 345 + 20 = 365.
    EXPECT_EQ (screen.XgetKeyEditor (2)->getBounds(), Rectangle<int> (345, 330 + 20 + 50, screen.getWidth() - 365, 20));
    EXPECT_EQ (screen.XgetIPEditor().getText(), "10.77.0.2");
    EXPECT_EQ (screen.XgetProtocolBox().getText(), "Three keys");
    EXPECT_EQ (screen.XgetMessageBox (0).getText(), "Set level");
    // xcontrol sets only the write message (box 0) and the read message (box 2), so this box shows
    // "None".
    EXPECT_EQ (screen.XgetMessageBox (1).getText(), "None");
    EXPECT_EQ (screen.XgetMessageBox (2).getText(), "Level reply");
    // The three messages of the protocol and the "None" item.
    EXPECT_EQ (screen.XgetMessageBox (0).getNumItems(), 4);

    PalvetDialogTest::xsaveScreenshot (snapshot (*dialog), "generic-control-dialog.png");
    const auto image = snapshot (screen);
    // The last editor covers y 400 to 419, so y 420 is the first line below it and shows plain
    // background.
    EXPECT_EQ (pixelAt (image, 20, 420), XGUIConstant::C_dialogScreenBackgroundColour.getARGB());
    // The blank right end of the third row's editor shows the editor background.
    EXPECT_EQ (pixelAt (image, screen.getWidth() - 30, 330 + 20 + 50 + 10), XGUIConstant::C_dialogEditorBackgroundColour.getARGB());
    // With integer division, (845 - 4) / 2 is 420, so the button starts at x 310 and y 571.
    EXPECT_EQ (dialog->XgetOkButton().getBounds(), Rectangle<int> ((845 - 4) / 2 - 110, 610 - 39, 70, 30));
}

TEST_F (XGenericDialogTest, TypedRangesRoundHalvesUpAndRefuseTextThatIsNoNumber)
{
    auto& address = xcontrol (C_threeKeys);
    auto& screen = xopen (address);
    const auto& copy = screen.XgetWorkingCopy();

    // The minimum goes down first; otherwise the negative maxima below would fall under it and be
    // refused with a message.
    xenter (screen.XgetMinEditor(), "-10");
    EXPECT_EQ (copy.XgetDSPMin(), -10);

    struct Case { const char* typed; int kept; const char* shown; };
    // The rows run in order on one editor, so a refused text shows the value kept from the row
    // before. Halves go towards plus infinity: 10.5 becomes 11, but -3.5 becomes -3. The last row
    // types -3 so that the checks after the loop start from a known maximum.
    const Case cases[] = {
        { "10.5", 11, "11" },
        { "-3.5", -3, "-3" },
        { "1.2.3", -3, "-3" },   // no number: ignored
        { "5-", -3, "-3" },
        { "-", -3, "-3" },
        { "99999999999999999", 2147483647, "2147483647" },   // held to 32 bits
        { "-3", -3, "-3" },
    };
    for (const auto& c : cases)
    {
        xenter (screen.XgetMaxEditor(), c.typed);
        EXPECT_EQ (copy.XgetDSPMax(), c.kept) << c.typed;
        EXPECT_EQ (screen.XgetMaxEditor().getText(), c.shown) << c.typed;
    }
    // Text that is no number is dropped silently; message boxes are kept for numbers that break
    // the range.
    EXPECT_TRUE (responder.texts.isEmpty()) << responder.texts.joinIntoString ("|");

    // A maximum of -20 lies below the minimum of -10: it is refused with a message and the editor
    // returns to -3.
    xenter (screen.XgetMaxEditor(), "-20");
    EXPECT_EQ (copy.XgetDSPMax(), -3);
    EXPECT_EQ (screen.XgetMaxEditor().getText(), "-3");
    EXPECT_EQ (responder.texts, StringArray (XLiteral::XgetString (145)));

    // The same rule from the other side: a minimum of 0 would lie above the maximum of -3.
    xenter (screen.XgetMinEditor(), "0");
    EXPECT_EQ (copy.XgetDSPMin(), -10);
    EXPECT_EQ (responder.texts[1], XLiteral::XgetString (146));

    xenter (screen.XgetIPEditor(), "1.2.3");
    EXPECT_EQ (copy.XgetDeviceIPString(), "10.77.0.2");
    EXPECT_EQ (responder.texts[2], XLiteral::XgetString (53));
    // This address is well formed, yet it is refused like the incomplete one.
    xenter (screen.XgetIPEditor(), "0.0.0.0");
    EXPECT_EQ (copy.XgetDeviceIPString(), "10.77.0.2");
    xenter (screen.XgetIPEditor(), "10.77.0.9");
    EXPECT_EQ (copy.XgetDeviceIPString(), "10.77.0.9");

    // The control's own parameter is untouched until "Ok".
    EXPECT_EQ (address.XgetDSPMin(), 0);
    EXPECT_EQ (address.XgetDeviceIPString(), "10.77.0.2");
}

TEST_F (XGenericDialogTest, KeyValuesAreStoredByTheirTypeAndRefusedOutsideIt)
{
    auto& address = xcontrol (C_threeKeys);
    auto& screen = xopen (address);
    const auto& copy = screen.XgetWorkingCopy();

    // Bytes may be typed in either case; they are shown again in lower case with two digits each.
    xenter (*screen.XgetKeyEditor (1), "0A 1b ff");
    EXPECT_EQ (xkeyBytes (copy, 1), "0a 1b ff");
    EXPECT_EQ (screen.XgetKeyEditor (1)->getText(), "0a 1b ff");

    struct Case { int row; const char* typed; const char* shown; };
    // Refused rows show the value of the last accepted row for the same key. Wrapped to 16 bits,
    // 65536 would show 0 and -1 would show 65535, so "300" proves the refusal. "0x1A 7" is
    // accepted as two bytes, with the single digit padded to 07.
    const Case cases[] = {
        { 0, "300", "300" },
        { 0, "65536", "300" },     // past 16 bits: refused, not wrapped
        { 0, "-1", "300" },
        { 0, "12abc", "300" },
        { 1, "", "0a 1b ff" },     // an empty byte text changes nothing
        { 1, "1ff", "0a 1b ff" },  // a piece above ff
        { 1, "0x1A 7", "1a 07" },
        { 2, "Stage left", "Stage left" },
    };
    for (const auto& c : cases)
    {
        xenter (*screen.XgetKeyEditor (c.row), c.typed);
        EXPECT_EQ (screen.XgetKeyEditor (c.row)->getText(), c.shown) << c.typed;
    }
    // Reading the key as a 16-bit number checks the stored value and its type, not just the text
    // on screen.
    unsigned short channel = 0;
    ASSERT_TRUE (copy.XreadKeyAttr (0, channel));
    EXPECT_EQ (channel, 300);

    // Escape shows the kept value again.
    ASSERT_TRUE (takeFocus (*screen.XgetKeyEditor (0)));
    // Set without a change notification, so 42 is only pending text in the editor when Escape
    // arrives.
    screen.XgetKeyEditor (0)->setText ("42", false);
    pressKey (*screen.XgetKeyEditor (0), KeyPress (KeyPress::escapeKey));
    ASSERT_TRUE (pumpPosted());
    EXPECT_EQ (screen.XgetKeyEditor (0)->getText(), "300");
}

TEST_F (XGenericDialogTest, AnotherProtocolResetsTheKeysAndKeepsTheMessageChoices)
{
    auto& address = xcontrol (C_threeKeys);
    auto& screen = xopen (address);
    xenter (*screen.XgetKeyEditor (0), "300");

    // The item ID of a protocol is the protocol ID itself. The synchronous notification runs the
    // handler before the call returns, so the checks can follow without pumping.
    screen.XgetProtocolBox().setSelectedId ((int) C_twoKeys, sendNotificationSync);
    const auto& copy = screen.XgetWorkingCopy();
    EXPECT_EQ (copy.XgetProtocolID(), C_twoKeys);
    ASSERT_EQ (screen.XgetNumberOfKeyParameters(), 2);
    EXPECT_EQ (screen.getHeight(), 330 + 50 + 30);
    // The typed 300 is gone: the rows now hold the defaults of the new protocol.
    EXPECT_EQ (screen.XgetKeyEditor (0)->getText(), "3");
    EXPECT_EQ (screen.XgetKeyEditor (1)->getText(), "-4");
    EXPECT_EQ (screen.XgetKeyTypeLabel (1)->getText(), "Signed 32 bit Integer");
    EXPECT_EQ (screen.XgetKeyEditor (2), nullptr);
    // Message 1 is one of the new protocol's; message 3 is not and shows no selection.
    EXPECT_EQ (copy.XgetWriteMessageID(), 1u);
    EXPECT_EQ (copy.XgetReadMessageID(), 3u);
    EXPECT_EQ (screen.XgetMessageBox (0).getText(), "Store");
    // A combo box reports 0 when nothing is selected, although the working copy still holds
    // message 3.
    EXPECT_EQ (screen.XgetMessageBox (2).getSelectedId(), 0);

    screen.XgetMessageBox (2).setSelectedId (5, sendNotificationSync);
    EXPECT_EQ (copy.XgetReadMessageID(), 5u);
    // Because 0 means "nothing selected" in a combo box, the "None" item needs an ID of its own,
    // which the screen turns back into message 0.
    screen.XgetMessageBox (2).setSelectedId (XConsoleGenericControlScreen::C_noMessageItemID, sendNotificationSync);
    EXPECT_EQ (copy.XgetReadMessageID(), 0u);

    screen.XgetProtocolBox().setSelectedId (XConsoleGenericControlScreen::C_noneItemID, sendNotificationSync);
    EXPECT_EQ (copy.XgetProtocolID(), 0u);
    EXPECT_EQ (screen.XgetNumberOfKeyParameters(), 0);
    // No key rows are left: 330 + 0 + 30.
    EXPECT_EQ (screen.getHeight(), 360);
    EXPECT_EQ (screen.XgetHeldProtocol(), nullptr);
    for (int which = 0; which < 4; ++which)
    {
        EXPECT_EQ (screen.XgetMessageBox (which).getNumItems(), 1);
        EXPECT_EQ (screen.XgetMessageBox (which).getItemText (0), "Unknown");
    }

    // Item IDs start at 1, so item 3 stands for two decimals.
    screen.XgetDecimalBox().setSelectedId (3, sendNotificationSync);
    EXPECT_EQ (copy.XgetNumOfDecimal(), 2);
}

// Opens on a parameter that never had a protocol, where the message boxes read "None", unlike the
// "Unknown" item left after switching a protocol off.
TEST_F (XGenericDialogTest, NoProtocolShowsNoneEverywhere)
{
    auto& address = xcontrol (0);
    auto& screen = xopen (address);
    EXPECT_EQ (screen.getHeight(), 360);
    EXPECT_EQ (screen.XgetNumberOfKeyParameters(), 0);
    EXPECT_EQ (screen.XgetProtocolBox().getText(), "None");
    for (int which = 0; which < 4; ++which)
        EXPECT_EQ (screen.XgetMessageBox (which).getText(), "None");
}

TEST_F (XGenericDialogTest, AKeyOfATypeOutsideTheTableShowsUnknownAndIgnoresEdits)
{
    auto& address = xcontrol (C_badTypes);
    auto& screen = xopen (address);
    ASSERT_EQ (screen.XgetNumberOfKeyParameters(), 2);
    for (int row = 0; row < 2; ++row)
    {
        EXPECT_EQ (screen.XgetKeyTypeLabel (row)->getText(), "Unknown");
        EXPECT_EQ (screen.XgetKeyEditor (row)->getText(), "");
        // The used length of the key buffer is compared before and after, so an edit that stored
        // bytes without showing them would also fail.
        const auto before = screen.XgetWorkingCopy().XgetKeyAttributes().XgetUsedLength();
        xenter (*screen.XgetKeyEditor (row), "12");
        EXPECT_EQ (screen.XgetKeyEditor (row)->getText(), "");
        EXPECT_EQ (screen.XgetWorkingCopy().XgetKeyAttributes().XgetUsedLength(), before);
    }
}

TEST_F (XGenericDialogTest, TheScreenHoldsItsProtocolWhileALibraryReplaceRetiresIt)
{
    auto& address = xcontrol (C_threeKeys);
    // Kept as a bare pointer so that the later checks compare identity, not equal content.
    auto* shown = XDefinitionLibraryManager::XgetInstance()->XgetDefinition (C_threeKeys).get();
    auto& screen = xopen (address);
    ASSERT_EQ (screen.XgetHeldProtocol().get(), shown);
    const XObjectDefinition::Ptr keep (shown);   // so that the counts below are read from a live object

    // A builder files a new version: the catalogue lets go of the shown one, the screen keeps it.
    xfileProtocol (C_threeKeys, xgenericProtocol (C_threeKeys, "Three keys v2", xgenericKey (0, 3, "Channel", "1"), {}));
    EXPECT_EQ (screen.XgetHeldProtocol().get(), shown);
    // This count includes the reference in "keep" and the one held by the screen. When the screen
    // lets go, it must fall by exactly one.
    const int held = shown->getReferenceCount();
    EXPECT_GE (held, 1);
    xenter (*screen.XgetKeyEditor (0), "9");
    EXPECT_EQ (screen.XgetKeyEditor (0)->getText(), "9");
    // The new version has a single key, so a third row with its type proves that the screen still
    // works from the old definition.
    EXPECT_EQ (screen.XgetKeyTypeLabel (2)->getText(), "String");

    // Opened for a control without a protocol, the screen lets its reference go.
    auto& other = xcontrol (0);
    // Loads the other control into the dialog that is already open, so the screen reference taken
    // above stays in use.
    XConsoleGenericControlDialog::XgetInstance()->XsetupDialog (control, &other);
    EXPECT_EQ (screen.XgetHeldProtocol(), nullptr);
    EXPECT_EQ (shown->getReferenceCount(), held - 1);
}

TEST_F (XGenericDialogTest, OkCopiesTheWorkingCopyCancelAndTheCloseButtonLeaveTheParameter)
{
    auto& address = xcontrol (C_threeKeys);
    auto& screen = xopen (address);
    xenter (screen.XgetMaxEditor(), "500");
    xenter (*screen.XgetKeyEditor (0), "12");

    click (dialog->XgetCancelButton());
    ASSERT_TRUE (xclosed());
    // The result may reach the listener after the window has left the modal stack, so it gets a
    // wait of its own.
    ASSERT_TRUE (pumpUntil ([this] { return owner.calls.size() == 1; }));
    EXPECT_EQ (owner.calls[0], std::make_pair (C_dialogID, 1));
    EXPECT_EQ (address.XgetDSPMax(), 1);

    // Reopened, the screen shows the control's values again; the window's close button is a cancel.
    auto& again = xopen (address);
    EXPECT_EQ (again.XgetMaxEditor().getText(), "1");
    xenter (again.XgetMaxEditor(), "500");
    ASSERT_TRUE (closeLikeWindowManager (*dialog->getTopLevelComponent()));
    ASSERT_TRUE (xclosed());
    ASSERT_TRUE (pumpUntil ([this] { return owner.calls.size() == 2; }));
    EXPECT_EQ (owner.calls[1], std::make_pair (C_dialogID, 1));
    EXPECT_EQ (address.XgetDSPMax(), 1);

    // Escape does not close this dialog.
    auto& third = xopen (address);
    ASSERT_TRUE (xdotoolKey (*dialog, "Escape"));
    // There is no event to wait for when nothing should happen, so a fixed time gives a wrong
    // closing the chance to show.
    pumpMessages (100);
    EXPECT_TRUE (dialog->isShowing());

    xenter (third.XgetMaxEditor(), "500");
    xenter (*third.XgetKeyEditor (0), "12");
    click (dialog->XgetOkButton());
    ASSERT_TRUE (xclosed());
    ASSERT_TRUE (pumpUntil ([this] { return owner.calls.size() == 3; }));
    EXPECT_EQ (owner.calls[2], std::make_pair (C_dialogID, 0));
    EXPECT_EQ (address.XgetDSPMax(), 500);
    // The key is read from the control's own parameter this time, which shows that "Ok" copies key
    // values as well as the range.
    unsigned short channel = 0;
    ASSERT_TRUE (address.XreadKeyAttr (0, channel));
    EXPECT_EQ (channel, 12);
    // The control's unset range was filled from the parameter.
    EXPECT_EQ (control->XgetUIRawMaxValue(), 500);
}
