/*
 * Checks the protocol builder dialog from its list through its editor to the saved file. A row's
 * button or Create opens the editor, which edits a working definition of its own; Save renumbers
 * the items in it, checks it, puts a copy in the library and then writes the custom file. The
 * tests start from a built-in protocol with ID 2000017 and a custom one with customID. The
 * responder answers the message boxes and keeps their texts, while the recorder holds the results
 * the dialog reports, so a test clears it before it waits for a second result.
 */
#include "XProtocolBuilderTestSupport.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderMessage.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderMessageField.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderMessagePolling.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderParameterKey.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderStringLookupTable.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogManager.h"
#include "KorvelUtility/XLiteral.h"

using namespace XProtocolBuilderTest;
using List = XConsole3rdPartyProtocolListScreen;

namespace
{
    // The four empty types add nothing to the fixture; they sort the tests into suites by name.
    struct XProtocolListTest : public XBuilderFixture {};
    struct XProtocolBuilderDialogTest : public XBuilderFixture {};
    struct XProtocolEditorTest : public XBuilderFixture {};
    struct XProtocolSaveTest : public XBuilderFixture {};

    const File xcustomFile (const XDefinitionTest::XDataFolderScope& folder)
    {
        // Several tests take the absence of this file as proof that nothing was written.
        return folder.XgetFile ("ConfigXML/CustomGenericProtocolConf.xml");
    }

    // Makes the custom file impossible to write: its folder is a plain file.
    void xblockCustomFile (const XDefinitionTest::XDataFolderScope& folder)
    {
        // The folder has to go first, since a plain file cannot be created under a name that a
        // folder still holds.
        folder.XgetFile ("ConfigXML").deleteRecursively();
        folder.XwriteFile ("ConfigXML", "not a folder");
    }
}

//==============================================================================
TEST_F (XProtocolListTest, RowsAscendByIDWithTheButtonsOfTheirKind)
{
    // Leaves a gap after customID, so the rows follow the order of the IDs and not a count.
    xaddCustom (customID + 5, "Later");
    xopenList();

    ASSERT_EQ (xlist().getNumRows(), 3);
    EXPECT_EQ (xlist().XgetRowDefinition (0)->XgetDefinitionID(), 2000017u);
    EXPECT_EQ (xlist().XgetRowDefinition (1)->XgetDefinitionID(), customID);
    EXPECT_EQ (xlist().XgetRowDefinition (2)->XgetDefinitionID(), customID + 5);

    // What a row should offer: whether Details can be pressed, the text of its second button and
    // whether it has a delete cell.
    struct Case { int row; bool detailsEnabled; const char* second; bool deleteButton; };
    // Row 0 is the built-in protocol, which can be viewed and copied but not deleted; row 1 is the
    // custom one, which can be edited and deleted.
    for (const Case c : { Case { 0, true, "Create Copy", false }, Case { 1, false, "Edit", true } })
    {
        SCOPED_TRACE (c.row);
        auto* details = xcell (c.row, List::XColumnDetails);
        auto* second = xcell (c.row, List::XColumnEdit);
        auto* remove = xcell (c.row, List::XColumnDelete);
        ASSERT_NE (details, nullptr);
        ASSERT_NE (second, nullptr);
        EXPECT_EQ (details->XgetUIComponent()->isEnabled(), c.detailsEnabled);
        EXPECT_EQ (dynamic_cast<Button*> (second->XgetUIComponent())->getButtonText(), String (c.second));
        EXPECT_EQ (remove != nullptr, c.deleteButton);
        if (remove != nullptr)
            EXPECT_EQ (remove->XgetUIComponent()->findColour (TextButton::buttonColourId), Colours::pink);
    }

    // A click on a column header leaves the order as it is.
    auto& header = xlist().XgetTable().getHeader();
    GuiTestSupport::click (header, { header.getColumnPosition (0).getCentreX(), header.getHeight() / 2 });
    // Gives a sort change that the click might have posted the time to arrive before the order is
    // read.
    GuiTestSupport::pumpMessages (20);
    EXPECT_EQ (xlist().XgetRowDefinition (0)->XgetDefinitionID(), 2000017u);

    // The type cell of a custom protocol is pink, that of a built-in one is not filled.
    const auto shot = GuiTestSupport::snapshot (xlist().XgetTable());
    const int typeX = header.getColumnPosition (4).getX() + 3 + xlist().XgetTable().getOutlineThickness();
    // The two points below lie in the same column, 3 pixels above the bottom of their rows. Adding
    // one row height to the header reaches the end of row 0, adding two the end of row 1.
    const int rowHeight = xlist().XgetTable().getRowHeight();
    const int headerHeight = header.getHeight() + xlist().XgetTable().getOutlineThickness();
    EXPECT_EQ (GuiTestSupport::pixelAt (shot, typeX, headerHeight + rowHeight + rowHeight - 3), Colours::pink.getARGB());
    EXPECT_NE (GuiTestSupport::pixelAt (shot, typeX, headerHeight + rowHeight - 3), Colours::pink.getARGB());
}

TEST_F (XProtocolListTest, AnEmptyLibraryShowsNoRowsAndStillCreates)
{
    // Takes out both protocols the fixture supplies, so the library holds no generic protocol when
    // the list opens.
    xlibraries().XremoveDefinition (KorvelDefintionLibraryGenericProtocol, 2000017);
    xlibraries().XremoveDefinition (KorvelDefintionLibraryGenericProtocol, customID);
    xopenList();
    EXPECT_EQ (xlist().getNumRows(), 0);

    xpress (xlist().XgetCreateButton());
    EXPECT_EQ (xdialog().XgetCurrentScreen(), KorvelBuilderScreenProtocolEditor);
    // Create works without a chosen row, so the list has no selected definition although the
    // editor is open.
    EXPECT_EQ (xlist().XgetSelectedDefinition(), nullptr);
}

TEST_F (XProtocolListTest, DeleteWithOkRewritesTheFileAndCancelKeepsEverything)
{
    const unsigned int other = customID + 1;
    xaddCustom (other, "Second");
    // Taken while the second custom protocol still exists, so that the end of the test can show
    // that deleting it does not lower the next ID.
    const unsigned int nextBefore = XGenericProtocolDefinition::XgetMaxCustomProtocolID() + 1;
    xopenList();

    // False stands for Cancel in the question box. The text is checked here too, with the name and
    // ID of the protocol.
    responder.answer = false;
    ASSERT_TRUE (xclickRow (other, List::XColumnDelete));
    EXPECT_EQ (responder.texts[responder.texts.size() - 1], "Are you sure you want to delete custom protocol \"Second (" + String (other) + ")\"");
    EXPECT_NE (xlibraryProtocol (other), nullptr);
    EXPECT_FALSE (xcustomFile (folder).exists());

    responder.answer = true;
    ASSERT_TRUE (xclickRow (other, List::XColumnDelete));
    EXPECT_EQ (xlibraryProtocol (other), nullptr);
    // The name is released together with the definition and can be given to another protocol.
    EXPECT_FALSE (xlibraries().XisGenericProtocolNameUsed ("Second"));
    ASSERT_EQ (xlist().getNumRows(), 2);
    EXPECT_EQ (xlist().XgetRowDefinition (1)->XgetDefinitionID(), customID);

    // Reads the written file anew, so the checks below concern what is on disk and not what the
    // library holds.
    XReadBack file;
    ASSERT_TRUE (file.loaded);
    EXPECT_NE (file.xprotocol (customID), nullptr);
    EXPECT_EQ (file.xprotocol (other), nullptr);
    EXPECT_EQ (file.xprotocol (2000017), nullptr);     // built-in protocols never go to the file

    // The rebuilt rows act on their own protocols, and the deleted highest ID is not given again.
    ASSERT_TRUE (xclickRow (customID, List::XColumnEdit));
    // Row 1 held this protocol before the delete and holds it after, but its buttons were rebuilt.
    // The click shows that they still lead to the right definition.
    EXPECT_EQ (xeditor().XgetGivenDefinition()->XgetDefinitionID(), customID);
    EXPECT_EQ (XGenericProtocolDefinition::XgetMaxCustomProtocolID() + 1, nextBefore);
}

TEST_F (XProtocolListTest, AFailedRewriteAfterADeleteIsShownAsAWarning)
{
    // The responder's answer is not set here, so the delete relies on its default being Ok.
    xopenList();
    xblockCustomFile (folder);
    const int before = xwarnings();

    ASSERT_TRUE (xclickRow (customID, List::XColumnDelete));
    // The definition leaves the library before the file is written, and a failed write does not
    // bring it back.
    EXPECT_EQ (xlibraryProtocol (customID), nullptr);
    // One more, although two boxes appear: the question before the delete does not count as a
    // warning.
    ASSERT_EQ (xwarnings(), before + 1);
    EXPECT_TRUE (responder.texts[responder.texts.size() - 1].startsWith ("Error saving custom XML file"));
}

//==============================================================================
TEST_F (XProtocolBuilderDialogTest, CreateNewProtocolTwiceUnsavedGivesNewProtocolAndTheSameID)
{
    // An ID is taken at the save and not when the editor opens, so both rounds must show this same
    // number.
    const unsigned int expected = XGenericProtocolDefinition::XgetMaxCustomProtocolID() + 1;
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        xopenNew();
        ASSERT_EQ (xdialog().XgetCurrentScreen(), KorvelBuilderScreenProtocolEditor);
        EXPECT_EQ (xeditor().XgetField (Detail::XFieldName).getText(), "NewProtocol");
        EXPECT_EQ (xeditor().XgetField (Detail::XFieldDescription).getText(), "NewProtocol");
        EXPECT_EQ (xeditor().XgetField (Detail::XFieldProtocolID).getText(), String (expected));
        EXPECT_TRUE (xworking().XisCustomProtocol());
        // A new description's defaults: TCP, port 0, keep connected, IP framing, nothing listed.
        EXPECT_EQ (xeditor().XgetTransportBox().getSelectedId(), 1);
        EXPECT_EQ (xeditor().XgetField (Detail::XFieldRemotePort).getText(), "0");
        EXPECT_TRUE (xeditor().XgetKeepConnectedToggle().getToggleState());
        EXPECT_EQ (xeditor().XgetFramingBox().getSelectedId(), 5);
        EXPECT_TRUE (xeditor().XgetMessageWidgets().isEmpty());
        xpress (xdialog().XgetCancelButton());
        EXPECT_EQ (xresult(), XConsole3rdPartyBuilderDialog::C_resultCancel);
        // Empties the record so that the second round reads its own result and not the one of the
        // first.
        recorder.calls.clear();
    }

    // With "NewProtocol" taken the generator's next free name is shown in both fields.
    xaddCustom (customID + 1, "NewProtocol");
    xopenNew();
    // The name is now used in the library, so the generator adds a number. The description follows
    // the name it settles on.
    EXPECT_EQ (xeditor().XgetField (Detail::XFieldName).getText(), "NewProtocol-1");
    EXPECT_EQ (xeditor().XgetField (Detail::XFieldDescription).getText(), "NewProtocol-1");
}

TEST_F (XProtocolBuilderDialogTest, CreateCopyEditsACustomCopyAndLeavesTheBuiltInUntouched)
{
    // The whole definition as text, compared again after the edits, which shows a change anywhere
    // in the built-in protocol.
    const String before = xtextOf (*builtIn);
    xopenCopy();

    ASSERT_NE (xeditor().XgetWorkingDefinition(), builtIn.get());
    EXPECT_TRUE (xworking().XisCustomProtocol());
    EXPECT_EQ (xworking().XgetDefinitionID(), XGenericProtocolDefinition::XgetMaxCustomProtocolID() + 1);
    EXPECT_NE (xworking().XgetDefinitionName(), "PJLink");
    // The proposed name has to be free, since a save under a used name is refused.
    EXPECT_FALSE (xlibraries().XisGenericProtocolNameUsed (xworking().XgetDefinitionName()));
    EXPECT_EQ (xworking().XgetDefinitionDescription(), xworking().XgetDefinitionName());

    // Changes one plain value and adds one item to a list. Both would show in the built-in
    // protocol if the copy shared its description or its message map.
    xtypeField (Detail::XFieldRemotePort, "23");
    xadd (Detail::XAddMessage);
    EXPECT_EQ (xdescription().XgetRemotePort(), 23);
    EXPECT_EQ (xtextOf (*builtIn), before);
    EXPECT_FALSE (builtIn->XisCustomProtocol());
}

TEST_F (XProtocolBuilderDialogTest, DetailsShowsAReadOnlyCopyThatReachesNothing)
{
    const String before = xtextOf (*builtIn);
    xopenList();
    ASSERT_TRUE (xclickRow (2000017, List::XColumnDetails));

    ASSERT_EQ (xdialog().XgetCurrentScreen(), KorvelBuilderScreenProtocolEditor);
    EXPECT_NE (xeditor().XgetWorkingDefinition(), builtIn.get());
    EXPECT_FALSE (xeditor().XisEditable());
    for (int field = 0; field < Detail::XFieldCount; ++field)
    {
        // Walks the field enumeration from 0 up to its count, so a field added to it later is
        // checked as well.
        auto& editor = xeditor().XgetField ((Detail::XFieldID) field);
        EXPECT_FALSE (editor.isEnabled()) << field;
        EXPECT_EQ (editor.findColour (TextEditor::backgroundColourId), XGUIConstant::C_fieldDisabledColour) << field;
    }
    EXPECT_FALSE (xeditor().XgetTransportBox().isEnabled());
    EXPECT_FALSE (xeditor().XgetKeepConnectedToggle().isEnabled());
    for (int add = 0; add < Detail::XAddCount; ++add)
        EXPECT_FALSE (xeditor().XgetAddButton ((Detail::XAddButtonID) add).isVisible()) << add;
    // The built-in protocol has two messages, 3 and 7. They are shown as widgets, but without
    // their delete buttons.
    EXPECT_EQ (xeditor().XgetMessageWidgets().size(), 2);
    EXPECT_TRUE (xeditor().XgetMessageDeleteButtons().isEmpty());
    EXPECT_TRUE (xeditor().XgetUIParameterDeleteButtons().isEmpty());
    // Looks through the children themselves and so also finds delete buttons that the two lists
    // above do not hold, such as those of the string tables.
    for (auto* child : xeditor().getChildren())
        if (auto* button = dynamic_cast<TextButton*> (child))
            EXPECT_TRUE (! button->isVisible() || ! button->getButtonText().startsWith ("Delete")) << button->getButtonText();

    // The copy's own edits (as a widget would make them) stay in the copy.
    xdescription().XsetRemotePort (1);
    EXPECT_EQ (xtextOf (*builtIn), before);

    // A save of the read-only copy is refused: it still carries the built-in protocol's name.
    const int protocols = xlibraries().XgetDefinitionIDList (KorvelDefintionLibraryGenericProtocol).size();
    // Save can be pressed on a read-only copy as well. The library's check of the name is what
    // stops it here.
    xpress (xdialog().XgetSaveButton());
    EXPECT_TRUE (responder.texts[responder.texts.size() - 1].startsWith ("Not able to replace old protocol ID :"));
    EXPECT_EQ (xlibraries().XgetDefinitionIDList (KorvelDefintionLibraryGenericProtocol).size(), protocols);
    EXPECT_TRUE (recorder.calls.empty());

    // Activating the screen again over the open copy lets the copy and its widgets go first.
    xeditor().XactivateScreen (builtIn.get(), false, true, false);
    // Two and not four: the widgets of the earlier activation were replaced, not added to.
    EXPECT_EQ (xeditor().XgetMessageWidgets().size(), 2);

    // Ok is not offered; Cancel closes with 0.
    EXPECT_FALSE (xdialog().XgetOkButton().isVisible());
    xpress (xdialog().XgetCancelButton());
    EXPECT_EQ (xresult(), XConsole3rdPartyBuilderDialog::C_resultCancel);
}

TEST_F (XProtocolBuilderDialogTest, ScreensSwitchAndTheButtonsFollowThem)
{
    xopenList();
    EXPECT_TRUE (XConsole3rdPartyBuilderDialog::XgetProtocolScroll()->isVisible());
    EXPECT_TRUE (xdialog().XgetOkButton().isVisible());
    EXPECT_FALSE (xdialog().XgetSaveButton().isVisible());
    // Ok is centred in the width less 4. A dialog 1004 wide would place it at (1000 - 70) / 2 =
    // 465.
    EXPECT_EQ (xdialog().XgetOkButton().getBounds(), Rectangle<int> ((xdialog().getWidth() - 4 - 70) / 2, xdialog().getHeight() - 39, 70, 30));

    xdialog().XsetupDialog (KorvelBuilderScreenDeviceList);
    EXPECT_FALSE (XConsole3rdPartyBuilderDialog::XgetProtocolScroll()->isVisible());
    EXPECT_TRUE (XConsole3rdPartyBuilderDialog::XgetDeviceScroll()->isVisible());
    // Leaving the protocol list empties its rows; returning to it fills them again.
    EXPECT_EQ (xlist().getNumRows(), 0);

    xdialog().XsetupDialog (KorvelBuilderScreenProtocolList);
    xpress (xlist().XgetCreateButton());
    EXPECT_TRUE (xdialog().XgetSaveButton().isVisible());
    EXPECT_TRUE (xdialog().XgetCancelButton().isVisible());
    EXPECT_FALSE (xdialog().XgetOkButton().isVisible());
    // The same inner width as for Ok. If it is 1000, Save starts at 400 and Cancel at 530.
    const int w = xdialog().getWidth() - 4;
    EXPECT_EQ (xdialog().XgetSaveButton().getX(), w / 2 - 100);
    EXPECT_EQ (xdialog().XgetCancelButton().getX(), w / 2 + 30);

    // Back to the list: the editor lets its new definition go and the request no longer names it.
    xdialog().XdialogScreenActionHandler (KorvelDialogScreenActionCancel);
    EXPECT_EQ (xeditor().XgetWorkingDefinition(), nullptr);
    // Switches straight to the editor without a row or Create having named a definition, so there
    // is nothing for it to open.
    xdialog().XsetupDialog (KorvelBuilderScreenProtocolEditor);
    EXPECT_EQ (xeditor().XgetWorkingDefinition(), nullptr);

    xdialog().XsetupDialog (KorvelBuilderScreenProtocolList);
    xpress (xdialog().XgetOkButton());
    // Ok on the list closes with the saved result even though nothing was saved in this test.
    EXPECT_EQ (xresult(), XConsole3rdPartyBuilderDialog::C_resultSaved);
}

//==============================================================================
TEST_F (XProtocolEditorTest, PortsOutsideTheRangeShowMessage143AndKeepThePort)
{
    // The custom protocol starts with remote port 5000 and local UDP port 6000, the values that
    // the refused entries have to leave in place.
    xopenCustom();
    const String warning = XLiteral::XgetString (143);
    // The last member is the port expected after the entry: the old one where a warning is due,
    // the typed one otherwise.
    struct Case { Detail::XFieldID field; const char* text; bool warned; int stored; };
    // The valid range is 1 to 65535. Each row works on what the rows before it left, so the
    // accepted 65535 comes last for the remote port. The twenty-digit number does not fit an int
    // and must be refused, not cut down to some port that passes.
    const Case cases[] = {
        { Detail::XFieldRemotePort, "0", true, 5000 },
        { Detail::XFieldRemotePort, "70000", true, 5000 },
        { Detail::XFieldRemotePort, "letters", true, 5000 },
        { Detail::XFieldRemotePort, "99999999999999999999", true, 5000 },
        { Detail::XFieldRemotePort, "65535", false, 65535 },
        { Detail::XFieldLocalUDPPort, "-1", true, 6000 },
        { Detail::XFieldLocalUDPPort, "1", false, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const int before = xwarnings();
        xtypeField (c.field, c.text);
        EXPECT_EQ (xwarnings(), before + (c.warned ? 1 : 0));
        if (c.warned)
            EXPECT_EQ (responder.texts[responder.texts.size() - 1], warning);
        const int stored = c.field == Detail::XFieldRemotePort ? xdescription().XgetRemotePort() : xdescription().XgetLocalUDPPort();
        EXPECT_EQ (stored, c.stored);
        // The field is written back from the stored value, so after a refusal it shows the old
        // port and not the typed text.
        EXPECT_EQ (xeditor().XgetField (c.field).getText(), String (c.stored));
    }

    // The server port is 0 after the switch to TCP and back: typing 0 again says nothing.
    xeditor().XgetTransportBox().setSelectedId (1, sendNotificationSync);
    xeditor().XgetTransportBox().setSelectedId (2, sendNotificationSync);
    // The switch to TCP cleared the server flag, so the toggle has to be pressed again before a
    // server port can be typed.
    xpressOnEditor (xeditor().XgetNeedUDPServerToggle());
    const int before = xwarnings();
    xtypeField (Detail::XFieldServerPort, "0");
    // 0 lies outside the range, but it equals the stored port, and an entry that changes nothing
    // raises no warning.
    EXPECT_EQ (xwarnings(), before);
    EXPECT_EQ (xdescription().XgetUDPServerPort(), 0);
}

TEST_F (XProtocolEditorTest, LengthNamesAndBytesAreCheckedAsTyped)
{
    xopenCustom();
    // A fixed-length description (no entry of the framing choice) shows its Length field.
    xdescription().XsetFramingFixedLength (8);
    // The framing was changed directly in the description, so the editor has to lay itself out
    // again before it shows the Length field.
    xeditor().XguiBuilderComponentResized();

    struct Case { Detail::XFieldID field; const char* text; const char* warning; };
    // The order matters: the Length entries run while the framing is of fixed length, and the
    // start byte entry switches it. The warnings are compared letter for letter.
    const Case cases[] = {
        { Detail::XFieldLength, "0", "Message length cannot be less than 0" },
        { Detail::XFieldLength, "99999999999", "Message length cannot be greater than 2147483647" },
        { Detail::XFieldStartByte, "0x12 zz", "Value contains non hex data. Proper format shoudl be space separated Hex value \"FF FF FF\"" },
        { Detail::XFieldName, "PJLink", "Duplicate Protocol name detected. Please select a different name" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // Checks first that both refused lengths left the 8 alone and that 17 is taken, then
        // changes to the framing that has a start byte field.
        if (c.field == Detail::XFieldStartByte)
        {
            EXPECT_EQ (xdescription().XgetFixedLength(), 8);
            xtypeField (Detail::XFieldLength, "17");
            EXPECT_EQ (xdescription().XgetFixedLength(), 17);
            xeditor().XgetFramingBox().setSelectedId (2, sendNotificationSync);   // start and stop bytes
        }
        const int before = xwarnings();
        xtypeField (c.field, c.text);
        ASSERT_EQ (xwarnings(), before + 1);
        EXPECT_EQ (responder.texts[responder.texts.size() - 1], c.warning);
    }
    // The refused duplicate never reached the working definition.
    EXPECT_EQ (xworking().XgetDefinitionName(), "MyProjector");

    // Accepted texts are stored and shown as stored.
    xtypeField (Detail::XFieldStartByte, "0x02 AB");
    // The bytes are read from hex and written back in one form, without the 0x and in lower case.
    EXPECT_EQ (xeditor().XgetField (Detail::XFieldStartByte).getText(), "02 ab");
    xtypeField (Detail::XFieldName, "Renamed");
    EXPECT_EQ (xworking().XgetDefinitionName(), "Renamed");
    // The library still holds the old name until the save.
    const int before = xwarnings();
    xtypeField (Detail::XFieldName, "MyProjector");
    // The check asks the library and makes no exception for the protocol being edited, so its own
    // former name counts as used.
    EXPECT_EQ (xwarnings(), before + 1);
    EXPECT_EQ (xworking().XgetDefinitionName(), "Renamed");
}

TEST_F (XProtocolEditorTest, FramingAndTransportSwitchesKeepWhatTheirKindUses)
{
    xopenCustom();
    auto& framing = xeditor().XgetFramingBox();
    framing.setSelectedId (2, sendNotificationSync);
    xtypeField (Detail::XFieldStartByte, "02");
    xtypeField (Detail::XFieldStopByte, "03 0d");
    EXPECT_TRUE (xeditor().XgetField (Detail::XFieldStartByte).isVisible());
    EXPECT_TRUE (xeditor().XgetField (Detail::XFieldStopByte).isVisible());
    EXPECT_FALSE (xeditor().XgetField (Detail::XFieldLength).isVisible());

    // Each framing drops the bytes it has no use for. Going from start and stop to stop only
    // clears the one start byte and keeps both stop bytes, 03 and 0d.
    framing.setSelectedId (3, sendNotificationSync);     // stop byte only
    EXPECT_EQ (xdescription().XgetNumStartBytes(), 0);
    EXPECT_EQ (xdescription().XgetNumStopBytes(), 2);
    EXPECT_FALSE (xeditor().XgetField (Detail::XFieldStartByte).isVisible());
    EXPECT_EQ (xeditor().XgetField (Detail::XFieldStopByte).getX(), 200);

    framing.setSelectedId (1, sendNotificationSync);     // none, then start and stop: both empty
    // The choice of none cleared both, so returning to start and stop does not bring the earlier
    // bytes back.
    framing.setSelectedId (2, sendNotificationSync);
    EXPECT_EQ (xdescription().XgetNumStartBytes(), 0);
    EXPECT_EQ (xdescription().XgetNumStopBytes(), 0);

    // A fixed-length description shows no entry but its Length field.
    xdescription().XsetFramingFixedLength (12);
    // Lets the working definition go, and with it the length just set there. The library's own
    // definition is therefore given the 12 as well before the editor opens on it.
    xeditor().XdeactivateScreen();
    // The counted pointer keeps the library's definition alive while the test changes it and hands
    // it to the editor.
    auto held = ReferenceCountedObjectPtr<XGenericProtocolDefinition> (xlibraryProtocol (customID));
    held->XgetProtocolDescription()->XsetFramingFixedLength (12);
    xeditor().XactivateScreen (held.get(), true, true, false);
    // A combo box reports 0 when nothing is selected, and a fixed length has no item to select.
    EXPECT_EQ (framing.getSelectedId(), 0);
    EXPECT_TRUE (xeditor().XgetField (Detail::XFieldLength).isVisible());
    EXPECT_EQ (xeditor().XgetField (Detail::XFieldLength).getText(), "12");

    // Transport: UDP clears keep-connected, TCP the UDP ports and the server flag.
    xpressOnEditor (xeditor().XgetNeedUDPServerToggle());
    xtypeField (Detail::XFieldServerPort, "7000");
    EXPECT_TRUE (xeditor().XgetField (Detail::XFieldServerPort).isVisible());
    xeditor().XgetTransportBox().setSelectedId (1, sendNotificationSync);
    EXPECT_EQ (xdescription().XgetLocalUDPPort(), 0);
    EXPECT_EQ (xdescription().XgetUDPServerPort(), 0);
    EXPECT_FALSE (xdescription().XisNeedUDPServer());
    EXPECT_TRUE (xeditor().XgetKeepConnectedToggle().isVisible());
    EXPECT_FALSE (xeditor().XgetField (Detail::XFieldLocalUDPPort).isVisible());
    // One press flips the toggle from whatever state the switch to TCP left it in, so the
    // description is compared with the toggle and not with a fixed value.
    xpressOnEditor (xeditor().XgetKeepConnectedToggle());
    EXPECT_EQ (xdescription().XgetKeepTCPConnection(), xeditor().XgetKeepConnectedToggle().getToggleState());
    xeditor().XgetTransportBox().setSelectedId (2, sendNotificationSync);
    EXPECT_FALSE (xdescription().XgetKeepTCPConnection());
}

TEST_F (XProtocolEditorTest, UDPShowsSectionsOneToSevenAndTenTCPOneToNine)
{
    xopenCopy();
    // Each add button is offered only under its transport.
    xadd (Detail::XAddTCPStartup);
    // The startup message was added under TCP. Changing the transport hides its widget but keeps
    // it and its entry, so both lists hold one item afterwards.
    xeditor().XgetTransportBox().setSelectedId (2, sendNotificationSync);
    xadd (Detail::XAddUDPPeriodic);
    ASSERT_EQ (xeditor().XgetPollingWidgets (Detail::XPollingTCPStartup).size(), 1);
    ASSERT_EQ (xeditor().XgetPollingWidgets (Detail::XPollingUDPPeriodic).size(), 1);

    struct Case { int transportItem; bool tcp; };
    for (const Case c : { Case { 1, true }, Case { 2, false } })
    {
        SCOPED_TRACE (c.tcp ? "TCP" : "UDP");
        xeditor().XgetTransportBox().setSelectedId (c.transportItem, sendNotificationSync);
        // Sections 8 and 9 hold the TCP startup and periodic messages, section 10 the UDP ones. A
        // section that does not apply has height 0.
        EXPECT_EQ (xeditor().XgetSectionHeight (8) > 0, c.tcp);
        EXPECT_EQ (xeditor().XgetSectionHeight (9) > 0, c.tcp);
        EXPECT_EQ (xeditor().XgetSectionHeight (10) > 0, ! c.tcp);
        EXPECT_EQ (xeditor().XgetAddButton (Detail::XAddTCPStartup).isVisible(), c.tcp);
        EXPECT_EQ (xeditor().XgetAddButton (Detail::XAddTCPPeriodic).isVisible(), c.tcp);
        EXPECT_EQ (xeditor().XgetAddButton (Detail::XAddUDPPeriodic).isVisible(), ! c.tcp);
        EXPECT_EQ (xeditor().XgetPollingWidgets (Detail::XPollingTCPStartup)[0]->isVisible(), c.tcp);
        EXPECT_EQ (xeditor().XgetPollingWidgets (Detail::XPollingUDPPeriodic)[0]->isVisible(), ! c.tcp);
        // Stacking: each section's top is the one before plus its height plus the gap.
        EXPECT_EQ (xeditor().XgetSectionTop (1), 40);
        EXPECT_EQ (xeditor().XgetSectionTop (4), xeditor().XgetSectionTop (3) + 50 + 40);
        // A parameter section takes 25 for each parameter and 30 more: two control parameters give
        // 80, one device parameter gives 55.
        EXPECT_EQ (xeditor().XgetSectionHeight (4), 25 * 2 + 30);
        EXPECT_EQ (xeditor().XgetSectionHeight (5), 25 * 1 + 30);
        // Holds for both transports: under TCP section 10 has no height, and its top alone marks
        // the end of the stack.
        EXPECT_EQ (xeditor().getHeight(), xeditor().XgetSectionTop (10) + xeditor().XgetSectionHeight (10) + 20);
        EXPECT_GE (xeditor().getWidth(), Detail::C_minimumWidth);
    }

    // Never narrower than 1020, nor than before the layout.
    xeditor().setSize (1400, xeditor().getHeight());
    xadd (Detail::XAddControlParameter);
    // The add starts a new layout, which keeps the larger width the editor already had.
    EXPECT_EQ (xeditor().getWidth(), 1400);
}

TEST_F (XProtocolEditorTest, NewItemsTakeTheNextIDsAndTheirDefaults)
{
    xopenNew();
    // The order of the adds matters. The startup entry comes before there is a message to name;
    // the periodic one comes after and takes message 1.
    xadd (Detail::XAddTCPStartup);       // no outgoing message yet
    xadd (Detail::XAddControlParameter);
    xadd (Detail::XAddMessage);
    xadd (Detail::XAddStringTable);
    xadd (Detail::XAddTCPPeriodic);

    ASSERT_EQ (xdescription().XgetTCPStartupMessageList().size(), 1);
    ASSERT_EQ (xdescription().XgetTCPPeriodicMessageList().size(), 1);
    ASSERT_EQ (xdescription().XgetKeyParamDescription().size(), 1);
    auto* startup = xdescription().XgetTCPStartupMessageList()[0];
    // Made naming message 0 (there is no outgoing message); its widget then shows it unspecified.
    EXPECT_LE (startup->messageID, 0);
    // Allows 0 or -1, depending on whether the widget has already replaced the message number with
    // its own value for none.
    EXPECT_GE (startup->messageID, -1);
    EXPECT_EQ (startup->message, nullptr);
    EXPECT_EQ (startup->startOffset, 0);
    EXPECT_EQ (startup->sendGap, 50);
    auto* periodic = xdescription().XgetTCPPeriodicMessageList()[0];
    EXPECT_EQ (periodic->messageID, 1);
    EXPECT_EQ (periodic->periodicTime, 1000);
    // The two kinds start out differently: a startup entry has start offset 0 and a send gap, a
    // periodic one has offset -1 and a period.
    EXPECT_EQ (periodic->startOffset, -1);

    auto* parameter = xdescription().XgetKeyParamDescription()[0];
    // Parameter IDs begin at 0 and the proposed name is the ID plus one. Messages and string
    // tables begin at 1.
    EXPECT_EQ (parameter->XgetID(), 0);
    EXPECT_EQ (parameter->XgetName(), "Parameter 1");
    EXPECT_EQ (parameter->XgetDataType(), KorvelGenericParamTypeString);
    EXPECT_EQ (parameter->XgetDefaultValue(), "0");

    auto* message = xdescription().XgetMessageDefinition (1);
    ASSERT_NE (message, nullptr);
    EXPECT_EQ (message->XgetMessageName(), "New Message 1");
    EXPECT_EQ (message->XgetMessageDescription(), "New Description 1");
    EXPECT_EQ (xeditor().XgetStringTableIDs(), Array<int> (1));

    // Deleting the highest parameter does not give its ID again.
    xadd (Detail::XAddControlParameter);
    // The second parameter had ID 1. With it gone the next one gets 2, so the list reads 0, 2.
    xpressOnEditor (*xeditor().XgetUIParameterDeleteButtons()[1]);
    xadd (Detail::XAddControlParameter);
    EXPECT_EQ (xeditor().XgetUIParameterIDs(), Array<int> (0, 2));
}

TEST_F (XProtocolEditorTest, CopyingAndDeletingMessagesKeepTheButtonsBesideTheirMessages)
{
    xopenCopy();
    // The widget and button arrays run parallel to the ID list, so a position found there serves
    // for the buttons too.
    const int power = xeditor().XgetMessageIDs().indexOf (3);
    ASSERT_GE (power, 0);
    xpressOnEditor (*xeditor().XgetMessageCopyButtons()[power]);

    // The highest message ID is 7, so the copy gets 8.
    auto* copy = xdescription().XgetMessageDefinition (8);
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (copy->XgetMessageName(), "Power (copy)");
    EXPECT_EQ (copy->XgetMessageDescription(), "Power on (copy)");
    // The copy has its field too, not just its name and description.
    EXPECT_EQ (copy->XgetNumOfFields(), 1u);
    ASSERT_EQ (xeditor().XgetMessageWidgets().size(), 3);

    // Delete the middle message: every other keeps its two buttons at its own upper right corner.
    xpressOnEditor (*xeditor().XgetMessageDeleteButtons()[1]);
    ASSERT_EQ (xeditor().XgetMessageWidgets().size(), 2);
    ASSERT_EQ (xeditor().XgetMessageDeleteButtons().size(), 2);
    for (int i = 0; i < 2; ++i)
    {
        auto* widget = xeditor().XgetMessageWidgets()[i];
        // Both buttons are 100 wide. Delete ends 10 before the widget's right edge and Copy ends
        // 10 before Delete starts. A button left at its old place after the delete would miss
        // these bounds.
        EXPECT_EQ (xeditor().XgetMessageDeleteButtons()[i]->getBounds(), Rectangle<int> (widget->getRight() - 110, widget->getY() + 20, 100, 25));
        EXPECT_EQ (xeditor().XgetMessageCopyButtons()[i]->getBounds(), Rectangle<int> (widget->getRight() - 220, widget->getY() + 20, 100, 25));
    }
    // Counts among the editor's children, since a button dropped from the array but still attached
    // to the editor would not show in the array's size.
    int deleteButtons = 0;
    for (auto* child : xeditor().getChildren())
        if (auto* button = dynamic_cast<TextButton*> (child); button != nullptr && button->getButtonText() == "Delete Message")
            ++deleteButtons;
    EXPECT_EQ (deleteButtons, 2);
}

TEST_F (XProtocolEditorTest, ADeletedMessageLeavesTheProcessingList)
{
    xopenCopy();
    // The list holds one entry, the reply with ID 7, which the first delete below has to take out.
    ASSERT_EQ (xdescription().XgetProcessMessageList().size(), 1);
    const int reply = xeditor().XgetMessageIDs().indexOf (7);
    ASSERT_GE (reply, 0);
    // Both positions are taken before the delete. If Power came after the reply it moves up by
    // one, which the later press allows for; with the IDs in the order 3, 7 it stays at 0.
    const int power = xeditor().XgetMessageIDs().indexOf (3);

    xpressOnEditor (*xeditor().XgetMessageDeleteButtons()[reply]);
    EXPECT_TRUE (xdescription().XgetProcessMessageList().isEmpty());
    EXPECT_EQ (xdescription().XgetMessageDefinition (7), nullptr);

    // A self-sent message that named a deleted message keeps its ID but points at nothing.
    xpressOnEditor (*xeditor().XgetMessageDeleteButtons()[power < reply ? power : power - 1]);
    auto* periodic = xdescription().XgetTCPPeriodicMessageList()[0];
    // The entry itself remains in the periodic list. Just its pointer is cleared, so it does not
    // lead to a deleted message.
    EXPECT_EQ (periodic->message, nullptr);

    // A copy of the working definition (the save's) has no stale entry.
    XGenericProtocolDefinition copy;
    xworking().XcloneObject (&copy);
    // Copying must not bring back the entry for message 7, or a saved protocol would list a
    // message it does not have.
    EXPECT_TRUE (copy.XgetProtocolDescription()->XgetProcessMessageList().isEmpty());
}

//==============================================================================
TEST_F (XProtocolSaveTest, ASaveCompactsTheIDsAndTheFileReadsBackEqual)
{
    xopenCopy();
    // The ID shown in the editor is the one the protocol is saved under; the renumbering concerns
    // the items inside it.
    const unsigned int id = xworking().XgetDefinitionID();
    ASSERT_GT (id, customID);

    xpress (xdialog().XgetSaveButton());
    EXPECT_EQ (xresult(), XConsole3rdPartyBuilderDialog::C_resultSaved);
    EXPECT_EQ (responder.texts[responder.texts.size() - 1], "Protocol saved successfully.");
    // The highest used ID rises at this point, at the save.
    EXPECT_EQ (XGenericProtocolDefinition::XgetMaxCustomProtocolID(), id);

    auto* saved = xlibraryProtocol (id);
    ASSERT_NE (saved, nullptr);
    // The library holds an object of its own, so further edits stay out of it until the next save.
    ASSERT_NE (saved, xeditor().XgetWorkingDefinition());
    const auto* description = saved->XgetProtocolDescription();
    // Each kind is numbered without gaps: key parameters, device parameters and tables from 0,
    // messages from 1. Tables 4 and 9 become 0 and 1, messages 3 and 7 become 1 and 2, so the old
    // numbers must no longer be found.
    EXPECT_EQ (description->XgetKeyParamDescription()[0]->XgetID(), 0);
    EXPECT_EQ (description->XgetKeyParamDescription()[1]->XgetID(), 1);
    EXPECT_EQ (description->XgetDeviceIDDescription()[0]->XgetID(), 0);
    EXPECT_NE (description->XgetStringTable (0), nullptr);
    EXPECT_NE (description->XgetStringTable (1), nullptr);
    EXPECT_EQ (description->XgetStringTable (4), nullptr);
    ASSERT_NE (description->XgetMessageDefinition (1), nullptr);
    ASSERT_NE (description->XgetMessageDefinition (2), nullptr);
    EXPECT_EQ (description->XgetMessageDefinition (3), nullptr);
    EXPECT_EQ (description->XgetMessageDefinition (7), nullptr);

    // The references follow: the Power field carries key parameter 1 (was 5) through the table
    // that now has ID 0 or 1 (was 4), and the periodic entry names Power's new ID.
    const auto* powerMessage = description->XgetMessageDefinition (1)->XgetMessageName() == "Power"
                                   ? description->XgetMessageDefinition (1) : description->XgetMessageDefinition (2);
    const auto* field = powerMessage->XgetFieldDesc (0);
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (field->XgetParameterNumber(), 1);
    ASSERT_NE (field->XgetStringLookupTable(), nullptr);
    // The table is recognised by its content, because its new ID may be either of the two.
    EXPECT_EQ (field->XgetStringLookupTable()->XgetStringFromInt (1), "ON");
    EXPECT_EQ (description->XgetTCPPeriodicMessageList()[0]->messageID, powerMessage->XgetMessageID());

    XReadBack file;
    ASSERT_TRUE (file.loaded);
    ASSERT_NE (file.xprotocol (id), nullptr);
    // Compares the whole definition as text, so a value lost in writing or reading shows up, and
    // not just those named above.
    EXPECT_EQ (xtextOf (*file.xprotocol (id)), xtextOf (*saved));
    // The file is written with the library's other custom protocol too, not with the saved one
    // alone.
    EXPECT_NE (file.xprotocol (customID), nullptr);
}

TEST_F (XProtocolSaveTest, AUsedNameIsRefusedAndLeavesTheLibrary)
{
    xopenCopy();
    const unsigned int id = xworking().XgetDefinitionID();
    // The name typed is refused at once; one given otherwise (as a load might) is refused at the save.
    xworking().XsetDefinitionName ("MyProjector");

    xpress (xdialog().XgetSaveButton());
    // The text names the ID being saved, although no protocol with that ID is in the library yet.
    EXPECT_EQ (responder.texts[responder.texts.size() - 1], "Not able to replace old protocol ID :" + String (id));
    EXPECT_EQ (xlibraryProtocol (id), nullptr);
    EXPECT_EQ (xdialog().XgetCurrentScreen(), KorvelBuilderScreenProtocolEditor);
    EXPECT_TRUE (recorder.calls.empty());
    // The name is refused before the file is written, so the file was never made.
    EXPECT_FALSE (xcustomFile (folder).exists());
}

TEST_F (XProtocolSaveTest, AFailedSaveLeavesTheMapsAndListsKeyedByTheNewIDs)
{
    xopenCopy();
    xworking().XsetDefinitionName ("MyProjector");
    // The items are renumbered in the working definition before the name is checked, and the
    // refusal does not undo it. The editor goes on with the new IDs, so its lists must have
    // followed.
    xpress (xdialog().XgetSaveButton());
    ASSERT_TRUE (responder.texts[responder.texts.size() - 1].startsWith ("Not able to replace"));

    // Every item is filed under the ID it now carries, and the screen's lists say the same.
    EXPECT_EQ (xeditor().XgetUIParameterIDs(), Array<int> (0, 1));
    EXPECT_EQ (xeditor().XgetDeviceParameterIDs(), Array<int> (0));
    EXPECT_EQ (xeditor().XgetStringTableIDs(), Array<int> (0, 1));
    EXPECT_EQ (xeditor().XgetMessageIDs(), Array<int> (1, 2));
    for (const int messageID : xeditor().XgetMessageIDs())
    {
        ASSERT_NE (xdescription().XgetMessageDefinition ((unsigned int) messageID), nullptr);
        // Looks each item up by its key and compares the ID it carries. The two would differ if
        // the items were renumbered but not filed again.
        EXPECT_EQ (xdescription().XgetMessageDefinition ((unsigned int) messageID)->XgetMessageID(), messageID);
    }
    for (const int tableID : xeditor().XgetStringTableIDs())
    {
        ASSERT_NE (xdescription().XgetStringTable (tableID), nullptr);
        EXPECT_EQ (xdescription().XgetStringTable (tableID)->XgetTableID(), tableID);
    }

    // Editing goes on: deleting a message and a table by their buttons takes out the right ones.
    const String firstName = xeditor().XgetMessageWidgets()[0]->XgetMessageDataModel()->XgetMessageName();
    // The buttons work through the renumbered ID lists. A list still holding the old IDs would
    // miss the message or the table.
    xpressOnEditor (*xeditor().XgetMessageDeleteButtons()[0]);
    xpressOnEditor (*xeditor().XgetTableDeleteButtons()[0]);
    EXPECT_EQ (xdescription().XgetNumberOfMessages(), 1);
    // One message is left, so the first entry of the map is the survivor.
    EXPECT_NE (xdescription().XgetMessages().begin().getValue()->XgetMessageName(), firstName);
    EXPECT_EQ (xdescription().XgetStringTables().size(), 1);

    // A new message gets an ID no item had, and a second save succeeds with compact IDs again.
    xadd (Detail::XAddMessage);
    // The new message comes above 2 even though one of the two IDs has just been freed.
    EXPECT_GT (xeditor().XgetMessageIDs().getLast(), 2);
    // The used name caused the refusal, so a free one is needed for the second save.
    xtypeField (Detail::XFieldName, "Fresh name");
    recorder.calls.clear();
    xpress (xdialog().XgetSaveButton());
    EXPECT_EQ (xresult(), XConsole3rdPartyBuilderDialog::C_resultSaved);
    auto* saved = xlibraryProtocol (xworking().XgetDefinitionID());
    ASSERT_NE (saved, nullptr);
    // The remaining message and the new one are numbered 1 and 2 again, and the remaining table
    // becomes 0.
    EXPECT_NE (saved->XgetProtocolDescription()->XgetMessageDefinition (1), nullptr);
    EXPECT_NE (saved->XgetProtocolDescription()->XgetMessageDefinition (2), nullptr);
    EXPECT_NE (saved->XgetProtocolDescription()->XgetStringTable (0), nullptr);
}

TEST_F (XProtocolSaveTest, AFailedFileWriteStillReplacedTheDefinition)
{
    xopenCustom();
    xtypeField (Detail::XFieldRemotePort, "4000");
    // Blocked after the editor has opened, so the save gets as far as the library and fails at the
    // write.
    xblockCustomFile (folder);

    xpress (xdialog().XgetSaveButton());
    EXPECT_EQ (responder.texts[responder.texts.size() - 1], "Error saving custom XML file");
    // The editor stays open after the failed write, as it does after a refused name.
    EXPECT_EQ (xdialog().XgetCurrentScreen(), KorvelBuilderScreenProtocolEditor);
    ASSERT_NE (xlibraryProtocol (customID), nullptr);
    // The library already has the new port. A failed write does not put the old definition back,
    // unlike a refused name, which stops the save before the library changes.
    EXPECT_EQ (xlibraryProtocol (customID)->XgetProtocolDescription()->XgetRemotePort(), 4000);
}

//==============================================================================
// Real X input: a name typed and taken with Return, Escape putting the stored name back, and the
// wheel scrolling the editor; then the editor's look at fixed pixels.
TEST_F (XProtocolEditorTest, RealKeysTypeANameAndTheWheelScrollsTheEditor)
{
    xopenCopy();
    // The extra messages make the editor taller than its viewport, without which the wheel would
    // have nothing to scroll.
    for (int i = 0; i < 6; ++i)
        xadd (Detail::XAddMessage);
    auto& name = xeditor().XgetField (Detail::XFieldName);

    // Focuses the name field, selects its text so that the typing replaces it, waits until the
    // whole text has arrived and then presses the key. A step that fails skips the ones after it
    // and the result is false. Posted messages are handled before it returns, so the field's
    // reaction to the key has had its chance to run.
    auto typeReal = [&] (const String& text, const String& key)
    {
        xfocusSettled (name);
        name.selectAll();
        const bool typed = GuiTestSupport::runXdotool ({ "type", "--delay", "20", text })
                           && GuiTestSupport::pumpUntil ([&] { return name.getText() == text; })
                           && GuiTestSupport::xdotoolKey (name, key);
        GuiTestSupport::pumpPosted();
        return typed;
    };

    // Input sent through the X server arrives some time later, so the outcome is waited for rather
    // than read at once.
    ASSERT_TRUE (typeReal ("Beamer", "Return"));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return xworking().XgetDefinitionName() == "Beamer"; }));
    ASSERT_TRUE (typeReal ("Other", "Escape"));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return name.getText() == "Beamer"; }));
    // Escape restored the text without storing "Other" on the way.
    EXPECT_EQ (xworking().XgetDefinitionName(), "Beamer");

    auto* scroll = XConsole3rdPartyBuilderDialog::XgetProtocolDetailScroll();
    ASSERT_GT (xeditor().getHeight(), scroll->getHeight());
    const auto centre = scroll->localPointToGlobal (scroll->getLocalBounds().getCentre());
    // The wheel goes to whatever lies under the pointer, so the pointer is first moved to the
    // middle of the viewport.
    ASSERT_TRUE (GuiTestSupport::runXdotool ({ "mousemove", "--sync", String (centre.x), String (centre.y) }));
    // X reports a turn of the wheel as a button press; button 5 is the turn downwards.
    ASSERT_TRUE (GuiTestSupport::runXdotool ({ "click", "--repeat", "3", "--delay", "30", "5" }));
    EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return scroll->getViewPositionY() > 0; }));

    // The screenshot: the enabled name field, the never-enabled ID field, a pink Delete button.
    scroll->setViewPosition (0, 0);
    GuiTestSupport::pumpMessages (50);
    auto& idField = xeditor().XgetField (Detail::XFieldProtocolID);
    auto* deleteButton = xeditor().XgetUIParameterDeleteButtons()[0];
    // Set once more, since the messages handled in between may have included a late turn of the
    // wheel.
    scroll->setViewPosition (0, 0);
    // The points are given in the editor's coordinates. Those 3 pixels inside the fields' corners
    // miss the outline, and the one near the button's left edge, at half its height, misses its
    // text.
    const auto pixels = xscreenshotPixels (xeditor(), "protocol-editor",
                                           { name.getBounds().getTopLeft() + Point<int> (3, 3),
                                             idField.getBounds().getTopLeft() + Point<int> (3, 3),
                                             deleteButton->getBounds().getCentre().withX (deleteButton->getX() + 4) });
    EXPECT_EQ (pixels[0], XGUIConstant::C_fieldEnabledColour.getARGB());
    EXPECT_EQ (pixels[1], XGUIConstant::C_fieldDisabledColour.getARGB());
    // The name is written dark on the light field, in the program's look.
    const auto shot = GuiTestSupport::loadScreenshot (GuiTestSupport::outputFolder().getChildFile ("protocol-editor.png"));
    // The area is converted to screen coordinates to match the screenshot, and reduced by 2 to
    // leave out the field's outline, which could be darker than the text.
    const auto text = GuiTestSupport::darkestPixelIn (shot, xeditor().localAreaToGlobal (name.getBounds().reduced (2)));
    EXPECT_LT (text.getPerceivedBrightness(), 0.3f) << text.toDisplayString (true);
    EXPECT_GT (Colour (pixels[0]).getPerceivedBrightness(), 0.8f);
    const Colour shownPink (pixels[2]);
    // The button's look may shade the pink, so the check asks for a strong red that exceeds the
    // blue instead of the exact colour.
    EXPECT_GT (shownPink.getRed(), 200);
    EXPECT_GT (shownPink.getRed(), shownPink.getBlue());
}

TEST_F (XProtocolEditorTest, AddsAndDeletesRefreshTheTestParameterAndTheChoices)
{
    xopenCopy();
    auto& test = xeditor().XgetTestParameter();
    // The built-in protocol, and so its copy, has two key parameters and one device parameter.
    EXPECT_EQ (test.XgetNumberOfKeyAttributes(), 2u);
    EXPECT_EQ (test.XgetNumberOfDeviceAttributers(), 1u);
    auto* power = xeditor().XgetMessageWidgets()[xeditor().XgetMessageIDs().indexOf (3)];
    // The references are held through the adds and deletes below, so the boxes have to be refilled
    // in place and not replaced.
    auto& keyChoice = power->XgetFieldWidgets()[0]->XgetUIParameterBox();
    auto& tableChoice = power->XgetFieldWidgets()[0]->XgetLookupTableBox();
    // Counted beforehand and compared by difference, so the number of fixed entries in the boxes
    // does not matter.
    const int keyItems = keyChoice.getNumItems();
    const int tableItems = tableChoice.getNumItems();

    // The highest key parameter ID is 5, so the new one gets 6 and the name "Parameter 7". Its
    // item in the box is 7, since a combo box keeps 0 for no selection.
    xadd (Detail::XAddControlParameter);
    xadd (Detail::XAddDeviceParameter);
    xadd (Detail::XAddStringTable);
    EXPECT_EQ (test.XgetNumberOfKeyAttributes(), 3u);
    EXPECT_EQ (test.XgetNumberOfDeviceAttributers(), 2u);
    EXPECT_EQ (keyChoice.getNumItems(), keyItems + 1);
    EXPECT_EQ (tableChoice.getNumItems(), tableItems + 1);
    // The new parameter is offered under its ID + 1 with its name.
    EXPECT_EQ (keyChoice.getItemText (keyChoice.indexOfItemId (6 + 1)), "Parameter 7");

    // Index 2 is the item added last in both lists, so the choices must return to their first
    // counts.
    xpressOnEditor (*xeditor().XgetUIParameterDeleteButtons()[2]);
    xpressOnEditor (*xeditor().XgetTableDeleteButtons()[2]);
    EXPECT_EQ (test.XgetNumberOfKeyAttributes(), 2u);
    EXPECT_EQ (keyChoice.getNumItems(), keyItems);
    EXPECT_EQ (tableChoice.getNumItems(), tableItems);

    // A renamed parameter (the name-changed event) is offered under its new name.
    xdescription().XgetKeyParamDescription()[0]->XsetName ("source");
    // Renaming in the description tells nobody, so the event is raised by hand. The first
    // parameter has ID 2 and therefore item 3.
    xeditor().XguiBuilderComponentNameChanged();
    EXPECT_EQ (keyChoice.getItemText (keyChoice.indexOfItemId (2 + 1)), "source");
}

TEST_F (XProtocolSaveTest, ATableTheFileCannotHoldIsRefusedWithAWarning)
{
    // The two texts put into table 4: the first for entry 1, the second for the new entry 2.
    struct Case { const char* name; const char* first; const char* second; };
    // One round leaves a text empty, the other gives entries 1 and 2 the same text. Either has to
    // stop the save.
    for (const Case c : { Case { "empty", "", "OFF" }, Case { "twice", "OFF", "OFF" } })
    {
        SCOPED_TRACE (c.name);
        xopenCopy();
        const unsigned int id = xworking().XgetDefinitionID();
        // As the table widget's cells store them.
        xdescription().XgetStringTable (4)->XupdateEntry (1, c.first);
        xdescription().XgetStringTable (9)->XupdateEntry (0, c.second);
        auto* table = xdescription().XgetStringTable (4);
        // The entry has to be added before its text can be set.
        table->XaddNewTableEntry (2);
        table->XupdateEntry (2, c.second);

        const int before = xwarnings();
        xpress (xdialog().XgetSaveButton());
        // One warning and no more: the save stops at the table and does not go on to a second
        // message.
        ASSERT_EQ (xwarnings(), before + 1);
        EXPECT_TRUE (responder.texts[responder.texts.size() - 1].startsWith ("String lookup table "));
        EXPECT_TRUE (responder.texts[responder.texts.size() - 1].endsWith ("The protocol is not saved."));
        EXPECT_EQ (xlibraryProtocol (id), nullptr);
        EXPECT_EQ (xdialog().XgetCurrentScreen(), KorvelBuilderScreenProtocolEditor);
        EXPECT_TRUE (recorder.calls.empty());
        // Returns to the list and lets the changed copy go, so the next round starts with a new
        // copy of the built-in protocol.
        xdialog().XdialogScreenActionHandler (KorvelDialogScreenActionCancel);
    }
}

// The dialog registry deletes the builder with its screens at shut-down.
TEST_F (XProtocolBuilderDialogTest, TheRegistryClearsTheBuilderAndItsScreens)
{
    // An ID other than the default, so that its reset can be seen below.
    xdialog().XsetDialogID (41);
    xdialog().XsetupDialog (KorvelBuilderScreenProtocolList);
    ASSERT_NE (XConsole3rdPartyBuilderDialog::XgetProtocolList(), nullptr);

    XDialogManager::XcleanupDialogs();
    // The static pointers must be cleared together with the screens, or a later caller would reach
    // deleted objects.
    EXPECT_EQ (XConsole3rdPartyBuilderDialog::XgetProtocolList(), nullptr);
    EXPECT_EQ (XConsole3rdPartyBuilderDialog::XgetProtocolDetail(), nullptr);
    EXPECT_EQ (XConsole3rdPartyBuilderDialog::XgetProtocolDetailScroll(), nullptr);
    // The dialog asked for after the cleanup starts from its defaults: ID -1 instead of 41, and
    // the protocol list as its screen.
    EXPECT_EQ (xdialog().XgetDialogID(), -1);
    EXPECT_EQ (xdialog().XgetCurrentScreen(), KorvelBuilderScreenProtocolList);
}
