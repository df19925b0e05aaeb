/*
 * Checks a control button's whole life in the model: made by the factory, read from XML
 * attributes, written back, cloned, given pictures and edited through the property sheet. Most
 * tests run a table of cases: attribute text becomes a button, and the getters, the written text
 * or the sheet rows are compared with the expected values. The two helpers below stand for the
 * sheet, one listing the rows a button offers and one typing a value into a row. Picture tests put
 * real files in the fixture's data folder, and one of them also moves the working directory of the
 * process for a while. Two pieces of state run through several tests: the flag that sends
 * unchanged values, and the mark that picture bytes no longer match their name.
 */
#include "KorvelJuceHeader.h"
#include "BinaryData.h"
#include "KorvelDataModel/KorvelDrawingComponent/XPictureData.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XLiteral.h"
#include "XControlButtonTestSupport.h"
#include "../KorvelID/XLogCapture.h"

#include <gtest/gtest.h>
#include <functional>
#include <vector>

using namespace XButtonTest;

namespace
{
    // The rows a button adds to the sheet, in ascending order, and whether row 7 stays.
    String xbuttonRows (XControlButtonComponent& button)
    {
        XPropertyDataList list;
        EXPECT_TRUE (button.XloadPropertyAttributes (list, true, true));
        StringArray rows;
        // The ids are probed in ascending order, so the result does not depend on the order in
        // which the button adds its rows. A row with another id goes unnoticed here; one added to
        // the button must also be added to this list. Kind 4, for example, gives "32 78 79 88".
        for (int id : { 7, 26, 27, 32, 78, 79, 80, 81, 82, 88, 176, 177 })
            if (list.XhasData (static_cast<KorvelPropertyID> (id)))
                rows.add (String (id));
        return rows.joinIntoString (" ");
    }

    // Returns what the button reports: true if the edit changed something, false if the value was
    // refused, already set, or the row is not one it handles. The value is copied first, so the
    // caller's constant stays untouched whatever the update does with its argument.
    bool xchangeButtonRow (XControlButtonComponent& button, int row, const var& newValue)
    {
        var value (newValue);
        return button.XupdatePropertyAttributes (static_cast<KorvelPropertyID> (row), value);
    }
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class XControlButtonTest : public XButtonFixture {};

//==============================================================================
// Made by the factory and read from a page.

TEST_F (XControlButtonTest, EveryRowMakesAnOfflineActionButtonThatSendsEveryPress)
{
    for (KorvelObjectID id : C_buttonRows)
    {
        SCOPED_TRACE (id);
        // The smart pointer owns the object; the cast pointer below only borrows it and is valid
        // until the end of this pass.
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, nullptr, nullptr));
        auto* button = dynamic_cast<XControlButtonComponent*> (made.get());
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->XgetButtonType(), KorvelControlButtonAction);
        EXPECT_TRUE (button->XgetButtonOffText().isEmpty());
        EXPECT_TRUE (button->XgetButtonOnText().isEmpty());
        EXPECT_TRUE (button->XgetButtonOffColorName().isEmpty());
        // A new button counts both pictures as being in the panel list, whereas one read from an
        // element without IMG_SYS does not, as the round trip test shows.
        EXPECT_TRUE (button->XisButtonImageInPanelList());
        EXPECT_TRUE (button->XisButtonOnImageInPanelList());
        EXPECT_FALSE (button->XhasButtonImageData());
        EXPECT_FALSE (button->XgetButtonReverseState());
        EXPECT_EQ (button->XgetButtonMomentaryMinHoldTime(), 50);
        EXPECT_EQ (button->XgetButtonMomentaryRepeatTime(), 0);
        EXPECT_FALSE (button->XisOnline());
        EXPECT_EQ (button->XgetComponentWidth(), 60);
    }

    // The probe makes the write flag visible. It is already on before any element has been read.
    XButtonProbe probe;
    EXPECT_TRUE (probe.writeUnchanged);
}

TEST_F (XControlButtonTest, AttributesGiveKindTextsAndTimes)
{
    struct Case
    {
        const char* attributes;
        int type;
        const char* offText;
        const char* onText;
        bool reverse;
        int holdTime;
        int repeatTime;
    };

    // An element without a kind reads as 0, not as the action kind of a newly made button. NAME
    // fills the two texts only when no button text is given: with BUTTON_ON_TEXT="On" the off text
    // stays empty instead of becoming "Mute". BUTTON_TYPE wins over DEF_NAME, so "9" with
    // "ToggleButton" gives 9. A kind is not checked against a range, so 42 is kept. A missing hold
    // time gives 50, but "abc" gives 0.
    const Case cases[] = {
        { "", 0, "", "", false, 50, 0 },
        { "BUTTON_TYPE=\"4\" BUTTON_TEXT=\"OFF\" BUTTON_ON_TEXT=\"ON\" REVERSE=\"TRUE\"", 4, "OFF", "ON", true, 50, 0 },
        // Older files: one name for both states, the kind from the definition name.
        { "NAME=\"Mute\"", 0, "Mute", "Mute", false, 50, 0 },
        { "NAME=\"Mute\" BUTTON_ON_TEXT=\"On\"", 0, "", "On", false, 50, 0 },
        { "DEF_NAME=\"ToggleColorButton\"", 5, "", "", false, 50, 0 },
        { "DEF_NAME=\"ActionButton\"", 1, "", "", false, 50, 0 },
        { "DEF_NAME=\"ActionColourButton\"", 2, "", "", false, 50, 0 },
        { "DEF_NAME=\"ActionRoundButton\"", 3, "", "", false, 50, 0 },
        { "DEF_NAME=\"ToggleButton\"", 4, "", "", false, 50, 0 },
        { "DEF_NAME=\"ToggleRoundButton\"", 6, "", "", false, 50, 0 },
        { "DEF_NAME=\"PresetButton\"", 0, "", "", false, 50, 0 },
        { "BUTTON_TYPE=\"9\" DEF_NAME=\"ToggleButton\"", 9, "", "", false, 50, 0 },
        // Flags only for exactly TRUE; a present integer without a number reads as 0.
        { "BUTTON_TYPE=\"11\" REVERSE=\"true\" BUTTON_MIN_HOLD_TIME=\"120\" BUTTON_REPEAT_TIME=\"300\"", 11, "", "", false, 120, 300 },
        { "BUTTON_TYPE=\"x\" BUTTON_MIN_HOLD_TIME=\"abc\" BUTTON_REPEAT_TIME=\"\"", 0, "", "", false, 0, 0 },
        { "BUTTON_TYPE=\"42\"", 42, "", "", false, 50, 0 },
    };

    for (const auto& c : cases)
    {
        // Names the failing row by its attribute text, since the expectations in this loop share
        // the same source lines.
        SCOPED_TRACE (c.attributes);
        auto button = xread (C_toggleButtonID, c.attributes);
        ASSERT_NE (button, nullptr);
        EXPECT_EQ ((int) button->XgetButtonType(), c.type);
        EXPECT_EQ (button->XgetButtonOffText(), String (c.offText));
        EXPECT_EQ (button->XgetButtonOnText(), String (c.onText));
        EXPECT_EQ (button->XgetButtonReverseState(), c.reverse);
        EXPECT_EQ (button->XgetButtonMomentaryMinHoldTime(), c.holdTime);
        EXPECT_EQ (button->XgetButtonMomentaryRepeatTime(), c.repeatTime);
    }
}

TEST_F (XControlButtonTest, ReadingKeepsTheWriteFlagAndSetsItForActionKinds)
{
    for (const char* attributes : { "BUTTON_TYPE=\"4\"", "BUTTON_TYPE=\"1\"", "DEF_NAME=\"ActionButton\"" })
    {
        XButtonProbe probe;
        // Cleared by hand, so a true value after the load can only come from reading the element.
        probe.writeUnchanged = false;
        xload (probe, C_toggleButtonID, attributes);
        // Both ways of naming an action kind must turn the flag on, the number and the older
        // definition name. Only the toggle leaves it cleared.
        EXPECT_EQ (probe.writeUnchanged, String (attributes) != "BUTTON_TYPE=\"4\"") << attributes;
    }

    // Initialisation set it; reading a toggle keeps it.
    XButtonProbe toggle;
    xload (toggle, C_toggleButtonID, "BUTTON_TYPE=\"4\"");
    EXPECT_TRUE (toggle.writeUnchanged);
}

//==============================================================================
// Written and read back.

TEST_F (XControlButtonTest, WrittenButtonsReadBackThroughTheFactory)
{
    // Encoded by the same class that reads it, so this picture tests the round trip, while the
    // fixed text "3.gI1X" below pins the stored format itself.
    const String picture = XPictureData::XencodeMemoryBlock (MemoryBlock ("PNGDATA", 7));
    auto button = xread (112019, "BUTTON_TYPE=\"12\" BUTTON_TEXT=\"Off &amp; out\" BUTTON_ON_TEXT=\"On &lt;1&gt;\""
                                 " BUTTON_OFF_COLOR=\"red\" REVERSE=\"TRUE\" BUTTON_MIN_HOLD_TIME=\"80\" BUTTON_REPEAT_TIME=\"400\""
                                 " BUTTON_IMG_NAME=\"off &quot;a&quot;.png\" BUTTON_ON_IMG_NAME=\"on.png\""
                                 " BUTTON_IMG_DATA=\"" + picture + "\" BUTTON_ON_IMG_DATA=\"3.gI1X\" ON_IMG_SYS=\"TRUE\"");
    ASSERT_NE (button, nullptr);
    // The number before the dot is the byte count. Three bytes are 24 bits, which take four
    // characters of six bits each.
    EXPECT_EQ (*button->XgetButtonOnImageDataPtr(), MemoryBlock ("abc", 3));
    EXPECT_FALSE (button->XisButtonImageInPanelList());

    // From here on only the copy is checked, so a value that was read but not written, or written
    // without escaping, shows up as a difference. The texts hold an ampersand, angle brackets and
    // quotes for that reason.
    auto copy = xroundTrip (*button);
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (copy->XgetObjectID(), 112019);
    EXPECT_EQ (copy->XgetButtonType(), KorvelControlButtonImageMomentary);
    EXPECT_EQ (copy->XgetButtonOffText(), "Off & out");
    EXPECT_EQ (copy->XgetButtonOnText(), "On <1>");
    EXPECT_EQ (copy->XgetButtonOffColorName(), "red");
    EXPECT_TRUE (copy->XgetButtonReverseState());
    EXPECT_EQ (copy->XgetButtonMomentaryMinHoldTime(), 80);
    EXPECT_EQ (copy->XgetButtonMomentaryRepeatTime(), 400);
    EXPECT_EQ (copy->XgetButtonImageName(), "off \"a\".png");
    EXPECT_EQ (copy->XgetButtonOnImageName(), "on.png");
    EXPECT_EQ (*copy->XgetButtonImageDataPtr(), MemoryBlock ("PNGDATA", 7));
    EXPECT_EQ (*copy->XgetButtonOnImageDataPtr(), MemoryBlock ("abc", 3));
    // The two list flags are given different values, so a mix-up of the off and on picture would
    // be seen.
    EXPECT_FALSE (copy->XisButtonImageInPanelList());
    EXPECT_TRUE (copy->XisButtonOnImageInPanelList());
}

TEST_F (XControlButtonTest, AttributesAreWrittenOnlyWhereTheKindUsesThem)
{
    const String blank = XPictureData::XencodeMemoryBlock (MemoryBlock ("B", 1));

    struct Case
    {
        String attributes;
        // Only the button's own attributes, each with its leading space and in the exact order of
        // writing. A change of that order breaks these cases even if the XML means the same.
        String written;
    };

    // Hold time 51 and repeat time 1 lie just beside the defaults 50 and 0, so they must be
    // written. In the kind 8 case the off picture's name is itself a resource name and its bytes
    // are dropped, while the on picture is named "BlankImage.png" and keeps its bytes.
    const Case cases[] = {
        // Kind 0 writes no kind; defaults of the times are left out.
        { "BUTTON_TYPE=\"0\" BUTTON_MIN_HOLD_TIME=\"50\" BUTTON_REPEAT_TIME=\"0\"", "" },
        { "BUTTON_TYPE=\"4\" BUTTON_TEXT=\"OFF\" BUTTON_ON_TEXT=\"ON\"", " BUTTON_TEXT=\"OFF\" BUTTON_ON_TEXT=\"ON\" BUTTON_TYPE=\"4\"" },
        // A toggle has no pictures: names and bytes stay unwritten.
        { "BUTTON_TYPE=\"4\" BUTTON_IMG_NAME=\"a.png\" BUTTON_IMG_DATA=\"" + blank + "\"", " BUTTON_TYPE=\"4\"" },
        // The off picture only; its bytes, and the list flag.
        { "BUTTON_TYPE=\"7\" BUTTON_IMG_NAME=\"a.png\" BUTTON_ON_IMG_NAME=\"b.png\" BUTTON_IMG_DATA=\"" + blank + "\" IMG_SYS=\"TRUE\"",
          " BUTTON_IMG_NAME=\"a.png\" BUTTON_IMG_DATA=\"" + blank + "\" IMG_SYS=\"TRUE\" BUTTON_TYPE=\"7\"" },
        // A picture that the program carries is found again by its name.
        { "BUTTON_TYPE=\"8\" BUTTON_IMG_NAME=\"BlankImage_png\" BUTTON_ON_IMG_NAME=\"BlankImage.png\""
          " BUTTON_IMG_DATA=\"" + blank + "\" BUTTON_ON_IMG_DATA=\"" + blank + "\"",
          " BUTTON_IMG_NAME=\"BlankImage_png\" BUTTON_ON_IMG_NAME=\"BlankImage.png\" BUTTON_ON_IMG_DATA=\"" + blank + "\" BUTTON_TYPE=\"8\"" },
        { "BUTTON_TYPE=\"13\" REVERSE=\"TRUE\" BUTTON_MIN_HOLD_TIME=\"51\" BUTTON_REPEAT_TIME=\"1\" BUTTON_OFF_COLOR=\"blue\"",
          " BUTTON_OFF_COLOR=\"blue\" BUTTON_TYPE=\"13\" REVERSE=\"TRUE\" BUTTON_MIN_HOLD_TIME=\"51\" BUTTON_REPEAT_TIME=\"1\"" },
    };

    // What the control base writes for a button read from the same element without the button's own.
    auto bare = xread (C_toggleButtonID, "BUTTON_TYPE=\"0\"");
    // Kind 0 with default values adds nothing of its own, so this text is the common beginning of
    // what the buttons below write. Taking it from a real button keeps the cases independent of
    // what the control base writes.
    const String baseText = XModelTest::xwriteAttributes (*bare);

    for (const auto& c : cases)
    {
        auto button = xread (C_toggleButtonID, c.attributes);
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (XModelTest::xwriteAttributes (*button), baseText + c.written) << c.attributes;
    }
}

TEST_F (XControlButtonTest, ThePanelDeviceFormAddsTheNameAndAnEscapedDefinitionName)
{
    // The parser resolves the entities, so the button holds the on text A<B and the definition
    // name Toggle"&<Button. Both need escaping again when written.
    auto button = xread (C_toggleButtonID, "BUTTON_TYPE=\"5\" BUTTON_ON_TEXT=\"A&lt;B\" DEF_NAME=\"Toggle&quot;&amp;&lt;Button\"");
    ASSERT_NE (button, nullptr);
    const File file = File::createTempFile ("attributes");
    {
        // The inner block closes the stream, which flushes its buffer; without it the file could
        // be read back incomplete.
        FileOutputStream stream (file);
        ASSERT_TRUE (button->XupdateXMLAttribute (&stream, false, true));
    }
    const String written = file.loadFileAsString();
    file.deleteFile();

    // Only the end is compared, because the base attributes come first. NAME carries the on text,
    // the only text this button has.
    EXPECT_TRUE (written.endsWith (" BUTTON_TYPE=\"5\" NAME=\"A&lt;B\" DEF_NAME=\"Toggle&quot;&amp;&lt;Button\"")) << written;

    // The attributes make one well-formed element that gives the definition name back.
    const auto parsed = XModelTest::xparse ("<COMPONENT" + written + "/>");
    // Parsing fails if a quote, ampersand or angle bracket was written raw, so a null result here
    // points to missing escaping.
    ASSERT_NE (parsed, nullptr) << written;
    EXPECT_EQ (parsed->getStringAttribute ("DEF_NAME"), "Toggle\"&<Button");

    // The ordinary form writes neither.
    const String plain = XModelTest::xwriteAttributes (*button);
    // The space before NAME matters: without it the search would also match the end of longer
    // names such as BUTTON_IMG_NAME.
    EXPECT_FALSE (plain.contains (" NAME=")) << plain;
    EXPECT_FALSE (plain.contains ("DEF_NAME")) << plain;
}

TEST_F (XControlButtonTest, CloneCopiesEverythingButTheDefinitionName)
{
    auto button = xread (C_toggleButtonID, "BUTTON_TYPE=\"8\" BUTTON_TEXT=\"a\" BUTTON_ON_TEXT=\"b\" BUTTON_OFF_COLOR=\"red\""
                                           " BUTTON_IMG_NAME=\"x.png\" BUTTON_ON_IMG_NAME=\"y.png\" BUTTON_IMG_DATA=\"3.gI1X\""
                                           " REVERSE=\"TRUE\" BUTTON_MIN_HOLD_TIME=\"70\" BUTTON_REPEAT_TIME=\"9\" DEF_NAME=\"ToggleButton\"");
    ASSERT_NE (button, nullptr);
    // Changed after reading, so the clone must take the present name z.png and not the y.png from
    // the element.
    xchangeButtonRow (*button, XControlButtonComponent::C_onImageNameProperty, "z.png");

    XButtonProbe target;
    // The button is the source and the argument the target, which is overwritten in place.
    button->XobjectClone (&target, false);
    EXPECT_EQ (target.XgetButtonType(), KorvelControlButtonImageToggle);
    EXPECT_EQ (target.XgetButtonOffText(), "a");
    EXPECT_EQ (target.XgetButtonOnText(), "b");
    EXPECT_EQ (target.XgetButtonOffColorName(), "red");
    EXPECT_EQ (target.XgetButtonImageName(), "x.png");
    EXPECT_EQ (target.XgetButtonOnImageName(), "z.png");
    EXPECT_EQ (*target.XgetButtonImageDataPtr(), MemoryBlock ("abc", 3));
    EXPECT_TRUE (target.XhasButtonImageData());
    // The source was read with bytes for the off picture only, so the target must not report any
    // for the on picture.
    EXPECT_FALSE (target.XhasButtonOnImageData());
    EXPECT_FALSE (target.XisButtonImageInPanelList());
    EXPECT_TRUE (target.XgetButtonReverseState());
    EXPECT_EQ (target.XgetButtonMomentaryMinHoldTime(), 70);
    EXPECT_EQ (target.XgetButtonMomentaryRepeatTime(), 9);
    // The source does hold a definition name, "ToggleButton"; code that clones a button and needs
    // this name has to set it itself.
    EXPECT_TRUE (target.XgetDefinitionName().isEmpty());

    // The capture has to exist before the call, or the error line would be missed.
    XLogCapture log;
    XModelTest::XTestLeaf other;
    // A target that is not a button is reported in the log with a single error line, and the call
    // returns normally.
    button->XobjectClone (&other, false);
    EXPECT_EQ (log.XcountErrorLines ("XControlButtonComponent::XobjectClone: Invalid object type!"), 1);
}

//==============================================================================
// Pictures.

TEST_F (XControlButtonTest, PictureBlocksAreDecodedAndOversizedCountsRefused)
{
    struct Case
    {
        String data;
        MemoryBlock expected;
        // Refusals for one picture. Each case loads the same text into both pictures, so the log
        // must hold twice this number of lines.
        int refusals;
    };

    // The limit is 2 * 1024 * 1024 = 2097152 bytes, so 2097153 is the first count refused. The
    // twenty nines do not fit in 64 bits and must not wrap round to a small, acceptable number. A
    // text without a dot gives an empty block but logs nothing, unlike a refused count.
    const Case cases[] = {
        { "3.gI1X", MemoryBlock ("abc", 3), 0 },
        { "0.", MemoryBlock(), 0 },
        // Characters outside the table are skipped; a text without a count is no block.
        { "3.g I1\nX", MemoryBlock ("abc", 3), 0 },
        { "gI1X", MemoryBlock(), 0 },
        // A count above the picture limit allocates nothing and keeps the block as it was.
        { "2097153.gI1X", MemoryBlock(), 1 },
        { "99999999999999999999.A", MemoryBlock(), 1 },
        { "-3.gI1X", MemoryBlock(), 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.data);
        // A new capture for each case, so lines logged by an earlier one are not counted again.
        XLogCapture log;
        auto button = xread (C_toggleButtonID, "BUTTON_TYPE=\"8\" BUTTON_IMG_DATA=\"" + c.data + "\" BUTTON_ON_IMG_DATA=\"" + c.data + "\"");
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (*button->XgetButtonImageDataPtr(), c.expected);
        EXPECT_EQ (*button->XgetButtonOnImageDataPtr(), c.expected);
        EXPECT_EQ (log.XcountLinesContaining ("XControlButtonComponent::XloadXMLAttribute: picture data refused"), 2 * c.refusals);
    }

    // The largest count is accepted.
    auto largest = xread (C_toggleButtonID, "BUTTON_IMG_DATA=\"2097152.\"");
    ASSERT_NE (largest, nullptr);
    // No characters follow the dot, so the count alone sets the size of the block. That is why the
    // count has to be checked before memory is reserved.
    EXPECT_EQ (largest->XgetButtonImageDataPtr()->getSize(), 2097152u);
}

TEST_F (XControlButtonTest, PictureNamesResolveInsideTheDataFolderOnly)
{
    ASSERT_TRUE (data.folder.getChildFile ("pics").createDirectory());
    ASSERT_TRUE (data.folder.getChildFile ("pics/off.png").replaceWithData ("OFF", 3));

    // A file beside the data folder, found from the working directory by a relative name.
    const File beside = data.folder.getSiblingFile (data.folder.getFileName() + "_cwd");
    // The folder's name begins with the data folder's own name, so a check that merely compared
    // the beginnings of the two paths as text would take it for a place inside.
    ASSERT_TRUE (beside.createDirectory());
    ASSERT_TRUE (beside.getChildFile ("secret.png").replaceWithData ("SECRET", 6));
    // The working directory belongs to the whole process, so it is remembered here and put back
    // once the cases are done.
    const File savedDirectory = File::getCurrentWorkingDirectory();
    ASSERT_TRUE (beside.setAsCurrentWorkingDirectory());

    int blankSize = 0;
    const char* blank = BinaryData::getNamedResource ("BlankImage_png", blankSize);
    ASSERT_NE (blank, nullptr);

    struct Case
    {
        String name;
        bool found;
        MemoryBlock bytes;
    };

    // A leading slash still means a place inside the data folder. The last three names try an
    // absolute path, one step up, and a detour: "pics/../.." enters a real subfolder, returns to
    // the data folder and then leaves it.
    const Case cases[] = {
        { "pics/off.png", true, MemoryBlock ("OFF", 3) },
        { "/./pics/off.png", true, MemoryBlock ("OFF", 3) },
        { "BlankImage.png", true, MemoryBlock (blank, (size_t) blankSize) },
        // Found from the working directory, it must stay unfound: the name comes from a file.
        { "secret.png", false, {} },
        { beside.getChildFile ("secret.png").getFullPathName(), false, {} },
        { "../" + beside.getFileName() + "/secret.png", false, {} },
        { "pics/../../" + beside.getFileName() + "/secret.png", false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new button for each name, so bytes found for an earlier case cannot hide a failed
        // load.
        XButtonProbe button;
        button.XsetButtonImageName (c.name);
        button.XsetButtonOnImageName (c.name);
        String message, onMessage;
        EXPECT_EQ (button.XloadButtonImageDataFromImageName (message), c.found);
        EXPECT_EQ (button.XloadButtonOnImageDataFromImageName (onMessage), c.found);
        // For a name that is not found the expected bytes are empty: a failed load must not leave
        // part of a file behind.
        EXPECT_EQ (*button.XgetButtonImageDataPtr(), c.bytes);
        EXPECT_EQ (*button.XgetButtonOnImageDataPtr(), c.bytes);
        if (! c.found)
            EXPECT_TRUE (message.startsWith (XLiteral::XgetString (80))) << message;
    }

    // Put back before the folder is deleted, since Windows does not remove a directory that is a
    // process's working directory.
    EXPECT_TRUE (savedDirectory.setAsCurrentWorkingDirectory());
    beside.deleteRecursively();

    XButtonProbe unnamed;
    String message;
    // A button without a picture name fails with a message of its own, different from that for a
    // name that leads to no file.
    EXPECT_FALSE (unnamed.XloadButtonImageDataFromImageName (message));
    EXPECT_EQ (message, XLiteral::XgetString (83));
}

TEST_F (XControlButtonTest, PickedFilesLoadUpToTwoMegabytes)
{
    const File exact = data.folder.getChildFile ("exact.png"), over = data.folder.getChildFile ("over.png");
    // One zeroed block, one byte above the limit, serves both files: the first 2097152 bytes make
    // the accepted one, the full length the refused one.
    MemoryBlock bytes (2097153, true);
    ASSERT_TRUE (exact.replaceWithData (bytes.getData(), 2097152));
    ASSERT_TRUE (over.replaceWithData (bytes.getData(), 2097153));

    XButtonProbe button;
    String message;
    EXPECT_TRUE (button.XloadButtonImageDataFromFile (exact.getFullPathName(), message));
    EXPECT_EQ (button.XgetButtonImageDataPtr()->getSize(), 2097152u);
    EXPECT_FALSE (button.XloadButtonOnImageDataFromFile (over.getFullPathName(), message));
    // The message ends with the actual size of the file in bytes. The refused file leaves the on
    // picture empty.
    EXPECT_EQ (message, XLiteral::XgetString (81) + "2097153");
    EXPECT_TRUE (button.XgetButtonOnImageDataPtr()->isEmpty());
    // An empty path gets the same message as a picture that cannot be found.
    EXPECT_FALSE (button.XloadButtonOnImageDataFromFile ({}, message));
    EXPECT_EQ (message, XLiteral::XgetString (80));
}

TEST_F (XControlButtonTest, ATypedPictureNameOutdatesTheBytesUntilInitialisation)
{
    ASSERT_TRUE (data.folder.getChildFile ("b.png").replaceWithData ("BBB", 3));
    XButtonProbe button;
    xload (button, C_toggleButtonID, "BUTTON_TYPE=\"8\" BUTTON_IMG_NAME=\"a.png\" BUTTON_IMG_DATA=\"3.gI1X\"");
    ASSERT_TRUE (button.XhasButtonImageData());

    // Typing a name does not load the picture. The old bytes no longer belong to the name, so the
    // button stops reporting them as its picture data.
    EXPECT_TRUE (xchangeButtonRow (button, XControlButtonComponent::C_offImageNameProperty, "b.png"));
    EXPECT_EQ (button.XgetButtonImageName(), "b.png");
    EXPECT_FALSE (button.XhasButtonImageData());
    // Typing the same name again counts as no change.
    EXPECT_FALSE (xchangeButtonRow (button, XControlButtonComponent::C_offImageNameProperty, "b.png"));

    String message;
    EXPECT_TRUE (button.XloadButtonImageDataFromImageName (message));
    EXPECT_EQ (*button.XgetButtonImageDataPtr(), MemoryBlock ("BBB", 3));
    // Loading fetches the new bytes but does not clear the mark. A caller that needs the loaded
    // picture must read the block itself and not rely on this answer.
    EXPECT_FALSE (button.XhasButtonImageData());

    // The plain setters leave the flag alone.
    XButtonProbe other;
    other.XgetButtonImageDataPtr()->append ("x", 1);
    other.XsetButtonImageName ("c.png");
    EXPECT_TRUE (other.XhasButtonImageData());

    // Initialisation clears the mark. A byte is then appended so that the block is surely not
    // empty and the answer depends on the mark alone.
    button.XobjectInitialize();
    button.XgetButtonImageDataPtr()->append ("x", 1);
    EXPECT_TRUE (button.XhasButtonImageData());
}

//==============================================================================
// The property sheet.

TEST_F (XControlButtonTest, RowsFollowTheKind)
{
    struct Case
    {
        int type;
        const char* rows;
    };

    // Rows 32 and 88 appear for every kind in this table, and 27 for none, so its place in the
    // helper's list guards against it turning up. The time rows 176 and 177 belong to kinds 11 to
    // 13. Row 26, the action value, shows for 1, 2, 7 and 9. Kind 7 has one picture row, 81, where
    // 8 and 12 also have 80.
    const Case cases[] = {
        { 0, "7 32 79 88" },
        { 1, "26 32 79 88" },
        { 2, "7 26 32 79 88" },
        { 4, "32 78 79 88" },
        { 5, "7 32 78 79 82 88" },
        { 7, "7 26 32 81 88" },
        { 8, "7 32 80 81 88" },
        { 9, "7 26 32 79 88" },
        { 10, "7 32 78 79 82 88" },
        { 11, "7 32 78 79 82 88 176 177" },
        { 12, "7 32 80 81 88 176 177" },
        { 13, "7 32 78 79 82 88 176 177" },
    };

    for (const auto& c : cases)
    {
        auto button = xread (C_toggleButtonID, "BUTTON_TYPE=\"" + String (c.type) + "\"");
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (xbuttonRows (*button), String (c.rows)) << c.type;
    }

    // A non-editable button shows its rows read-only while the designer edits.
    auto button = xread (C_toggleButtonID, "BUTTON_TYPE=\"11\" BUTTON_MIN_HOLD_TIME=\"90\"");
    button->XsetNonEditable (true);
    XPropertyDataList list;
    ASSERT_TRUE (button->XloadPropertyAttributes (list, true, true));
    // Read-only rows are still listed and filled: the hold time below shows the 90 that was read,
    // not the default.
    EXPECT_TRUE (list.XgetPropertyDataObject (XControlButtonComponent::C_buttonTypeProperty).readOnly);
    EXPECT_EQ ((int) list.XgetData (XControlButtonComponent::C_minHoldTimeProperty), 90);
}

TEST_F (XControlButtonTest, EditsApplyOnlyWhatChanged)
{
    struct Case
    {
        int row;
        var value;
        bool changed;
        // Checks the button after the edit, including edits that report no change, so a refused
        // value that was stored all the same would be caught.
        std::function<bool (XControlButtonComponent&)> holds;
    };

    // The order matters, because all cases edit one button and build on the state left by the one
    // before. The hold time starts at 100: typing 20 raises it to the minimum of 50 and counts as
    // a change; typing 20 again gives 50 once more, so nothing changes. For the off colour the
    // word DEFAULT is stored as an empty name. Row 199 is not one of the button's rows and is
    // refused.
    const std::vector<Case> cases = {
        { 176, 20, true, [] (XControlButtonComponent& b) { return b.XgetButtonMomentaryMinHoldTime() == 50; } },
        { 176, 20, false, [] (XControlButtonComponent& b) { return b.XgetButtonMomentaryMinHoldTime() == 50; } },
        { 176, 50, false, [] (XControlButtonComponent& b) { return b.XgetButtonMomentaryMinHoldTime() == 50; } },
        { 176, 75, true, [] (XControlButtonComponent& b) { return b.XgetButtonMomentaryMinHoldTime() == 75; } },
        { 177, 0, true, [] (XControlButtonComponent& b) { return b.XgetButtonMomentaryRepeatTime() == 0; } },
        { 177, 0, false, [] (XControlButtonComponent& b) { return b.XgetButtonMomentaryRepeatTime() == 0; } },
        { 82, "green", true, [] (XControlButtonComponent& b) { return b.XgetButtonOffColorName() == "green"; } },
        { 82, "DEFAULT", true, [] (XControlButtonComponent& b) { return b.XgetButtonOffColorName().isEmpty(); } },
        { 82, "DEFAULT", false, [] (XControlButtonComponent& b) { return b.XgetButtonOffColorName().isEmpty(); } },
        { 78, "On", true, [] (XControlButtonComponent& b) { return b.XgetButtonOnText() == "On"; } },
        { 79, "Off", true, [] (XControlButtonComponent& b) { return b.XgetButtonOffText() == "Off"; } },
        { 79, "Off", false, [] (XControlButtonComponent& b) { return b.XgetButtonOffText() == "Off"; } },
        { 32, true, true, [] (XControlButtonComponent& b) { return b.XgetButtonReverseState(); } },
        { 32, true, false, [] (XControlButtonComponent& b) { return b.XgetButtonReverseState(); } },
        { 80, "on.png", true, [] (XControlButtonComponent& b) { return b.XgetButtonOnImageName() == "on.png"; } },
        // Without a parameter a typed number gives the current UI raw value.
        { 26, "7", true, [] (XControlButtonComponent& b) { return b.XgetUIRawTargetValue() == 0; } },
        { 26, "x", false, [] (XControlButtonComponent&) { return true; } },
        { 27, "any", false, [] (XControlButtonComponent&) { return true; } },
        { 199, 1, false, [] (XControlButtonComponent&) { return true; } },
    };

    // Hold time and repeat start away from their defaults.
    auto button = xread (C_toggleButtonID, "BUTTON_TYPE=\"11\" BUTTON_MIN_HOLD_TIME=\"100\" BUTTON_REPEAT_TIME=\"5\"");
    ASSERT_NE (button, nullptr);
    for (const auto& c : cases)
    {
        EXPECT_EQ (xchangeButtonRow (*button, c.row, c.value), c.changed) << c.row << " " << c.value.toString();
        EXPECT_TRUE (c.holds (*button)) << c.row << " " << c.value.toString();
    }
}

TEST_F (XControlButtonTest, SwitchingKindsMovesTheActionValueAndTheRange)
{
    XButtonProbe button;
    xload (button, C_toggleButtonID, "BUTTON_TYPE=\"4\" MIN=\"3\" MAX=\"9\" STEP=\"2\"");
    // The test needs the minimum to have arrived from the element, since it is the value that
    // moves below.
    ASSERT_EQ (button.XgetUIRawMinValue(), 3);

    EXPECT_FALSE (xchangeButtonRow (button, XControlButtonComponent::C_buttonTypeProperty, 4));

    // Going from toggle to action turns the minimum, 3, into the value the button sends. An action
    // button has one value instead of a range, so maximum, minimum and step are then unset.
    EXPECT_TRUE (xchangeButtonRow (button, XControlButtonComponent::C_buttonTypeProperty, 1));
    EXPECT_EQ (button.XgetButtonType(), KorvelControlButtonAction);
    EXPECT_EQ (button.XgetUIRawTargetValue(), 3);
    EXPECT_EQ (button.XgetUIRawMaxValue(), XControlBaseComponent::C_unsetUIRawMax);
    EXPECT_EQ (button.XgetUIRawMinValue(), XControlBaseComponent::C_unsetUIRawMin);
    EXPECT_EQ (button.XgetUIRawStep(), XControlBaseComponent::C_unsetUIRawStep);
    EXPECT_TRUE (button.writeUnchanged);

    // Between action kinds the value stays.
    button.XsetUIRawTargetValue (6);
    EXPECT_TRUE (xchangeButtonRow (button, XControlButtonComponent::C_buttonTypeProperty, 9));
    // The minimum is unset by now. If this switch moved it again, the 6 would be lost.
    EXPECT_EQ (button.XgetUIRawTargetValue(), 6);

    // Back to a toggle: no action value, and an unchanged value is no longer sent.
    EXPECT_TRUE (xchangeButtonRow (button, XControlButtonComponent::C_buttonTypeProperty, 5));
    // The action value is dropped and not moved back into the minimum, so a user who switches to
    // an action kind and back has to enter the range again.
    EXPECT_EQ (button.XgetUIRawTargetValue(), XControlBaseComponent::C_unsetUIRawTarget);
    EXPECT_FALSE (button.writeUnchanged);

    // The setter turns the flag on for an action kind only.
    button.XsetButtonType (KorvelControlButtonToggle);
    EXPECT_FALSE (button.writeUnchanged);
    button.XsetButtonType (KorvelControlButtonCustomAction);
    EXPECT_TRUE (button.writeUnchanged);
}

TEST_F (XControlButtonTest, TheActionValueIsTypedInDisplayUnits)
{
    // A 3rd-party button over UI 0 to 100: the typed number becomes the action value.
    XButtonProbe button;
    button.XcreateInitial3rdPartyControlParameter();
    auto* address = dynamic_cast<XDSP3rdPartyParameterID*> (button.XgetFirstControlParamID());
    ASSERT_NE (address, nullptr);
    bool changed = false;
    // The parameter's range and the UI range are both 0 to 100, so a typed number and its raw
    // value are equal: 42 gives 42. The changed flag is only there because the setters ask for it;
    // its result is not used.
    address->XsetDSPMax (100, changed);
    address->XsetDSPMin (0, changed);
    button.XsetUIRawMaxValue (100);
    button.XsetUIRawMinValue (0);
    // The typed value is converted through the 3rd-party parameter, so the test makes sense only
    // if the button has taken on that control type.
    ASSERT_EQ (button.XgetControlType(), XControlBaseComponent::C_controlType3rdParty);

    EXPECT_TRUE (xchangeButtonRow (button, XControlButtonComponent::C_controlActionValueProperty, "42"));
    EXPECT_EQ (button.XgetUIRawTargetValue(), 42);
    EXPECT_FALSE (xchangeButtonRow (button, XControlButtonComponent::C_controlActionValueProperty, "42"));
    // A text that only starts with a number is refused as a whole. It is not read as 4, and the 42
    // stays.
    EXPECT_FALSE (xchangeButtonRow (button, XControlButtonComponent::C_controlActionValueProperty, "4x"));
    EXPECT_EQ (button.XgetUIRawTargetValue(), 42);

    XPropertyDataList list;
    ASSERT_TRUE (button.XloadPropertyAttributes (list, true, true));
    EXPECT_TRUE (list.XhasData (XControlButtonComponent::C_controlActionValueProperty));
    // The sheet shows the value as display text made from the raw 42, the counterpart of the
    // conversion done when it is typed.
    EXPECT_EQ (list.XgetData (XControlButtonComponent::C_controlActionValueProperty).toString(),
               button.XgetDSPDisplayStirngFromDisplayRawValue (42));
}
