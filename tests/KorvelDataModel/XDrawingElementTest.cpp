/*
 * Checks the drawing elements of the data model: their defaults, their XML form, cloning, the
 * property rows they publish and accept, dynamic label text and the filter for web addresses.
 * Nearly every test walks a table of cases, makes an element from its object ID through the
 * fixture, acts on it and compares the result with the row. Saved state is compared as one
 * attribute string, so the order of attributes counts, and a changed default or a new attribute
 * breaks several tables at once. Property rows are addressed by their numeric IDs, and log lines
 * are caught by an XLogCapture that lives as long as the step it watches.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XPictureData.h"
#include "KorvelID/XLogCapture.h"
#include "XDrawingElementTestSupport.h"

using namespace XModelTest;
using namespace XDrawingTest;

namespace
{
    // One bit for each kind of container an element may go into; the bits here add up to 0x00D9.
    // 0x0004, 0x0020 and 0x0200 are left out on purpose, as the first test checks them separately.
    constexpr unsigned int C_pageMask = 0x0001 | 0x0008 | 0x0010 | 0x0040 | 0x0080;
    // Labels, rectangles, lines and ellipses get these two extra bits, 0x01DB in all. Images, the
    // web browser and the buttons stay with the page mask.
    constexpr unsigned int C_schematicMask = C_pageMask | 0x0002 | 0x0100;

    // The attributes every element writes ahead of its own when read with the geometry below.
    const String C_geometryIn ("COMP_ID=\"7\" X=\"5\" Y=\"6\" WIDTH=\"70\" HEIGHT=\"30\" F_SIZE=\"16\" ");

    // The common part expected after a read with C_geometryIn. The colours are not in that input
    // and come from the defaults, while F_SIZE is written because 16 differs from the default of
    // 15. Every attribute brings its own leading space, so an element's own part can be appended
    // as it is.
    String xbaseOut (KorvelObjectID id)
    {
        return " DEF_ID=\"" + String (id) + "\" COMP_ID=\"7\" X=\"5\" Y=\"6\" WIDTH=\"70\" HEIGHT=\"30\""
               " COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\" F_SIZE=\"16\"";
    }

    // Four bytes of a picture in the text form of a panel file.
    String xpictureText()
    {
        // 250 does not fit a signed byte or plain ASCII, so a picture that is mangled on its way
        // through the text form shows up. The property edit test relies on there being exactly
        // four bytes.
        const uint8 bytes[] = { 1, 2, 3, 250 };
        return XPictureData::XencodeMemoryBlock (MemoryBlock (bytes, sizeof (bytes)));
    }
}

class XDrawingElementTest : public XDrawingFixture {};

//==============================================================================
TEST_F (XDrawingElementTest, EveryKindIsMadeByItsObjectIDsWithItsSizeMaskAndDefinition)
{
    struct Case { KorvelObjectID id; const char* definition; int width, height; unsigned int mask; };
    // Where a kind has two IDs they stand side by side: size and mask must agree, and only the
    // definition name differs. Names are compared exactly, so a change of spelling in the model
    // fails here.
    const Case cases[] = {
        { 112100, "Label", 60, 20, C_schematicMask },          { 70010, "SYSTEM_LABEL", 60, 20, C_schematicMask },
        { 112101, "Image", 60, 60, C_pageMask },               { 70015, "SYSTEM_IMAGE", 60, 60, C_pageMask },
        { 112102, "Rectangle", 60, 60, C_schematicMask },      { 70011, "SYSTEM_RECTANGLE", 60, 60, C_schematicMask },
        { 112103, "Line", 60, 20, C_schematicMask },           { 70016, "SYSTEM_LINE", 60, 20, C_schematicMask },
        { 112104, "Ellispe", 60, 40, C_schematicMask },        { 70017, "SYSTEM_ELLIPSE", 60, 40, C_schematicMask },
        { 112105, "WebBrowser", 300, 200, C_pageMask },        { 112016, "PageButton", 80, 40, C_pageMask },
        { 112022, "PageLogoutButton", 80, 40, C_pageMask },    { 112023, "PanelLogoutButton", 80, 40, C_pageMask },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto element = xelement (c.id);
        // A null element ends the whole test, since the lines below dereference it.
        ASSERT_NE (element, nullptr);
        EXPECT_EQ (element->XgetObjectID(), c.id);
        EXPECT_EQ (element->XgetObjectDefinitionName(), String (c.definition));
        EXPECT_EQ (element->XgetComponentWidth(), c.width);
        EXPECT_EQ (element->XgetComponentHeight(), c.height);
        EXPECT_EQ (element->XgetComponentX(), 0);
        EXPECT_EQ (element->XgetComponentY(), 0);
        EXPECT_EQ (element->XgetComponentFontSize(), 15);
        EXPECT_EQ (element->XgetAllowedContainerMask(), c.mask);
        // No drawing element goes into a mini, CAN or Vawen page or the project presets.
        EXPECT_EQ (element->XgetAllowedContainerMask() & (0x0004u | 0x0020u | 0x0200u), 0u);
    }

    // The page and the system forms are one class each; the log-out buttons are page buttons.
    EXPECT_NE (xelement<XDrawingLabelComponent> (70010), nullptr);
    EXPECT_NE (xelement<XDrawingImageComponent> (70015), nullptr);
    EXPECT_NE (xelement<XDrawingRectangleComponent> (70011), nullptr);
    EXPECT_NE (xelement<XDrawingLineComponent> (70016), nullptr);
    EXPECT_NE (xelement<XDrawingEllipseComponent> (70017), nullptr);
    EXPECT_NE (xelement<XDrawingWebBrowserComponent> (112105), nullptr);
    EXPECT_NE (xelement<XDrawingPageButtonComponent> (112022), nullptr);
    // 112023 has a class of its own, yet it clones through the page button's code: the refusal
    // test expects its log line under XDrawingPageButtonComponent.
    EXPECT_NE (xelement<XDrawingPanelLogoutButtonComponent> (112023), nullptr);
}

TEST_F (XDrawingElementTest, NewElementsWriteTheirDefaultsAndTheElementTag)
{
    // %w and %h are filled in per case, so 112100 gives WIDTH="60" HEIGHT="20". X, Y and F_SIZE
    // are missing because a new element stands at (0, 0) with font size 15, and those values are
    // not written.
    const String base (" WIDTH=\"%w\" HEIGHT=\"%h\" COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\"");
    struct Case { KorvelObjectID id; int width, height; const char* own; };
    // The own column holds what a new element writes without having read anything. Pictures and
    // buttons start with SYS="TRUE", but reading XML without SYS clears it, which is why the read
    // tables below show no SYS unless the input has it.
    const Case cases[] = {
        { 112100, 60, 20, "" },
        { 112101, 60, 60, " SYS=\"TRUE\"" },
        { 112102, 60, 60, " LINE_THICKNESS=\"1\"" },
        { 112103, 60, 20, " LINE_THICKNESS=\"1\" LINE_TYPE=\"1\"" },
        { 112104, 60, 40, " LINE_THICKNESS=\"1\"" },
        { 112105, 300, 200, "" },
        { 112016, 80, 40, " BUTTON_TYPE=\"1\" SYS=\"TRUE\"" },
        { 112023, 80, 40, " BUTTON_TYPE=\"1\" SYS=\"TRUE\"" },
    };

    for (const auto& c : cases)
    {
        auto element = xelement (c.id);
        const String attributes = " DEF_ID=\"" + String (c.id) + "\""
                                  + base.replace ("%w", String (c.width)).replace ("%h", String (c.height)) + c.own;
        // An element without children still gets a separate closing tag on its own line, and the
        // text starts with a line break.
        EXPECT_EQ (xwriteToText (*element), "\n<COMPONENT" + attributes + ">\n</COMPONENT>") << c.id;
    }

    // At (0, 0), without size and at font size 15 only the colours stand.
    auto bare = xloadElement (112102, "X=\"0\" Y=\"0\" WIDTH=\"0\" HEIGHT=\"0\" F_SIZE=\"15\"");
    EXPECT_EQ (xwriteAttributes (*bare), String (" DEF_ID=\"112102\" COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\""
                                                 " TEXT_COLOR=\"white\" LINE_THICKNESS=\"1\""));
}

TEST_F (XDrawingElementTest, AttributesReadWriteAndReadBackInTheirOrder)
{
    const String data = xpictureText();
    // in is what the file holds, out what the element then writes, and reread what it writes after
    // its own output was read again. An empty reread means the same as out.
    struct Case { KorvelObjectID id; String in; String out; String reread; };
    // Inputs are given out of order on purpose, as the output order is fixed. A flag counts only
    // when it is exactly TRUE: "true" and "True" read as off and are not written. NAME fills a
    // label's text when LABEL_TEXT is missing and loses to it otherwise. Numbers are kept
    // unbounded, such as -2 or 17, and "abc" reads as 0. The name BlankImage_png drops the picture
    // data, while BlankImage.png keeps it. BUTTON_TYPE 0 is not written, and a missing type reads
    // as 1, so this row alone needs a reread value.
    const std::vector<Case> cases = {
        { 112100, "LABEL_TEXT=\"Hall &quot;A&quot; &lt;1&gt; &amp; B&apos;s\" DYNAMIC_LABEL_TEXT=\"In #i\"",
          " LABEL_TEXT=\"Hall &quot;A&quot; &lt;1&gt; &amp; B&apos;s\" DYNAMIC_LABEL_TEXT=\"In #i\"", {} },
        { 70010, "NAME=\"Old\"", " LABEL_TEXT=\"Old\"", {} },
        { 112100, "NAME=\"Old\" LABEL_TEXT=\"New\"", " LABEL_TEXT=\"New\"", {} },
        { 112100, "", "", {} },
        { 112101, "SYS=\"TRUE\" IMAGE_DATA=\"" + data + "\" IMAGE=\"logo.png\"",
          " IMAGE=\"logo.png\" IMAGE_DATA=\"" + data + "\" SYS=\"TRUE\"", {} },
        { 70015, "IMAGE=\"logo.png\" SYS=\"true\"", " IMAGE=\"logo.png\"", {} },
        { 112101, "IMAGE=\"BlankImage_png\" IMAGE_DATA=\"" + data + "\"", " IMAGE=\"BlankImage_png\"", {} },
        { 112101, "IMAGE=\"BlankImage.png\" IMAGE_DATA=\"" + data + "\"",
          " IMAGE=\"BlankImage.png\" IMAGE_DATA=\"" + data + "\"", {} },
        { 112101, "IMAGE_DATA=\"no full stop\"", "", {} },
        { 112102, "FILL_AREA=\"TRUE\" LINE_THICKNESS=\"3\"", " LINE_THICKNESS=\"3\" FILL_AREA=\"TRUE\"", {} },
        { 70011, "FILL_AREA=\"true\"", " LINE_THICKNESS=\"1\"", {} },
        { 112104, "LINE_THICKNESS=\"-2\" FILL_AREA=\"TRUE\"", " LINE_THICKNESS=\"-2\" FILL_AREA=\"TRUE\"", {} },
        { 70017, "", " LINE_THICKNESS=\"1\"", {} },
        { 112103, "LINE_TYPE=\"4\" LINE_THICKNESS=\"3\"", " LINE_THICKNESS=\"3\" LINE_TYPE=\"4\"", {} },
        { 70016, "LINE_TYPE=\"abc\"", " LINE_THICKNESS=\"1\" LINE_TYPE=\"0\"", {} },
        { 112103, "LINE_TYPE=\"17\"", " LINE_THICKNESS=\"1\" LINE_TYPE=\"17\"", {} },
        { 112105, "WEB_FORWARD=\"TRUE\" WEB_RELOAD=\"TRUE\" WEB_BACK=\"True\" WEB_MENU=\"TRUE\" WEB_URL=\"http://a/?x=1&amp;y=2\"",
          " WEB_URL=\"http://a/?x=1&amp;y=2\" WEB_MENU=\"TRUE\" WEB_RELOAD=\"TRUE\" WEB_FORWARD=\"TRUE\"", {} },
        { 112105, "WEB_RELOAD=\"TRUE\" WEB_URL=\"javascript:alert(1)\"",
          " WEB_URL=\"javascript:alert(1)\" WEB_RELOAD=\"TRUE\"", {} },
        { 112016, "SYS=\"TRUE\" IMAGE_DATA=\"" + data + "\" IMAGE=\"b.png\" NAME=\"Go &amp; see\" PAGE_NAME=\"Main Hall\" BUTTON_TYPE=\"2\"",
          " BUTTON_TYPE=\"2\" PAGE_NAME=\"Main Hall\" NAME=\"Go &amp; see\" IMAGE=\"b.png\" IMAGE_DATA=\"" + data + "\" SYS=\"TRUE\"", {} },
        { 112016, "", " BUTTON_TYPE=\"1\"", {} },
        { 112016, "BUTTON_TYPE=\"0\"", "", " BUTTON_TYPE=\"1\"" },
        { 112016, "BUTTON_TYPE=\"7\"", " BUTTON_TYPE=\"7\"", {} },
        { 112022, "PAGE_NAME=\"Lobby\" SYS=\"TRUE\"", " BUTTON_TYPE=\"1\" PAGE_NAME=\"Lobby\" SYS=\"TRUE\"", {} },
        { 112023, "NAME=\"Out\" IMAGE=\"PanelImage_2\"", " BUTTON_TYPE=\"1\" NAME=\"Out\" IMAGE=\"PanelImage_2\"", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.id) + " " + c.in);
        auto element = xloadElement (c.id, C_geometryIn + c.in);
        ASSERT_NE (element, nullptr);
        // Comparing the whole string also proves that nothing extra is written, such as an
        // attribute that should have been dropped.
        EXPECT_EQ (xwriteAttributes (*element), xbaseOut (c.id) + c.out);

        // What was written reads back as the same element.
        const auto written = xparse (xwriteToText (*element));
        ASSERT_NE (written, nullptr);
        // The second read goes into a fresh element, so nothing left over from the first one can
        // hide an attribute that was lost in writing.
        auto again = xelement (c.id);
        ASSERT_TRUE (again->XloadXML (written.get()));
        // For BUTTON_TYPE="0", out is empty and the second pass must give BUTTON_TYPE="1"; in the
        // other rows the first and second output are the same.
        EXPECT_EQ (xwriteAttributes (*again), xbaseOut (c.id) + (c.reread.isEmpty() ? c.out : c.reread));
    }
}

TEST_F (XDrawingElementTest, PictureDataAboveTheBoundIsRefusedWithALogLineAndTheHeldBytesStay)
{
    // One ID for each of the two classes that hold picture data, the image and the page button.
    for (KorvelObjectID id : { 112101, 112016 })
    {
        auto element = xloadElement (id, "IMAGE_DATA=\"" + xpictureText() + "\"");
        // Made after the first load, so the count below is about the refused data.
        XLogCapture log;
        // The number before the full stop declares 3000000 bytes, though only four characters
        // follow. The refusal therefore has to come from the declared length, before any decoding
        // could show how little there is.
        const auto parsed = xparse ("<COMPONENT DEF_ID=\"" + String (id) + "\" IMAGE_DATA=\"3000000.AAAA\"/>");
        // Refused picture data is not a failed load: the call still returns true, and the bytes
        // from the first load remain.
        EXPECT_TRUE (element->XloadXML (parsed.get()));
        EXPECT_EQ (log.XcountLinesContaining ("picture data refused"), 1) << id;
        EXPECT_TRUE (xwriteAttributes (*element).contains (" IMAGE_DATA=\"" + xpictureText() + "\"")) << id;
    }
}

//==============================================================================
TEST_F (XDrawingElementTest, CloneCopiesEveryFieldIntoAnElementOfTheSameClass)
{
    const String data = xpictureText();
    struct Case { KorvelObjectID id; String attributes; };
    // Each row sets values that differ from the defaults, because a field that clone forgets would
    // otherwise look right in the fresh copy. The image and the first button leave SYS out for the
    // same reason: the source then has it off, while a new copy starts with it on.
    const std::vector<Case> cases = {
        { 112100, "LABEL_TEXT=\"Hall\" DYNAMIC_LABEL_TEXT=\"In #i\" PER_INPUT=\"TRUE\" MULTI_X_OFFSET=\"4\"" },
        { 112101, "IMAGE=\"logo.png\" IMAGE_DATA=\"" + data + "\"" },
        { 112102, "LINE_THICKNESS=\"4\" FILL_AREA=\"TRUE\" COMP_COLOR=\"red\"" },
        { 112103, "LINE_THICKNESS=\"4\" LINE_TYPE=\"12\"" },
        { 112104, "LINE_THICKNESS=\"4\" FILL_AREA=\"TRUE\" NON_EDITABLE=\"TRUE\"" },
        { 112105, "WEB_URL=\"https://x.example/\" WEB_MENU=\"TRUE\" WEB_BACK=\"TRUE\" WEB_FORWARD=\"TRUE\" WEB_RELOAD=\"TRUE\"" },
        { 112016, "BUTTON_TYPE=\"2\" PAGE_NAME=\"P\" NAME=\"L\" IMAGE=\"b.png\" IMAGE_DATA=\"" + data + "\"" },
        { 112022, "PAGE_NAME=\"P\" NAME=\"L\" SYS=\"TRUE\"" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto source = xloadElement (c.id, C_geometryIn + c.attributes);
        auto copy = xelement (c.id);
        XLogCapture log;
        // The object the method is called on is the source, and the argument is the target that
        // gets overwritten.
        source->XobjectClone (copy.get(), true);
        // This sees only what is written to XML. State that is not saved, such as the outdated
        // flag of a picture, needs the separate checks below.
        EXPECT_EQ (xwriteAttributes (*copy), xwriteAttributes (*source));
        EXPECT_TRUE (log.XgetText().isEmpty()) << log.XgetText();
    }

    // The label's dynamic text and the pictures' unsaved outdated flag travel too.
    auto label = xloadElement<XDrawingLabelComponent> (112100, "DYNAMIC_LABEL_TEXT=\"#f\"");
    // The copy is the system form of the label: the class has to match for a clone, not the object
    // ID.
    auto labelCopy = xelement<XDrawingLabelComponent> (70010);
    label->XobjectClone (labelCopy.get(), true);
    EXPECT_EQ (labelCopy->XgetDynamicLabelText(), String ("#f"));

    auto image = xloadElement<XDrawingImageComponent> (112101, "IMAGE=\"a.png\" IMAGE_DATA=\"" + data + "\"");
    auto button = xloadElement<XDrawingPageButtonComponent> (112016, "IMAGE=\"a.png\" IMAGE_DATA=\"" + data + "\"");
    var renamed (String ("b.png"));
    // Changing the name marks the held picture as outdated. The bytes stay, but XhasImageData()
    // returns false from here on.
    image->XupdatePropertyAttributes (XDrawingImageComponent::C_imageNameProperty, renamed);
    button->XupdatePropertyAttributes (XDrawingPageButtonComponent::C_buttonImageNameProperty, renamed);
    // The targets start with a picture that is up to date, so the false expected at the end can
    // only come from the clone.
    auto imageCopy = xloadElement<XDrawingImageComponent> (112101, "IMAGE_DATA=\"" + data + "\"");
    auto buttonCopy = xloadElement<XDrawingPageButtonComponent> (112016, "IMAGE_DATA=\"" + data + "\"");
    // Without this check the test could pass for the wrong reason, as a target that never had a
    // picture would also report none.
    ASSERT_TRUE (imageCopy->XhasImageData() && buttonCopy->XhasImageData());
    image->XobjectClone (imageCopy.get(), true);
    button->XobjectClone (buttonCopy.get(), true);
    EXPECT_FALSE (imageCopy->XhasImageData());
    EXPECT_FALSE (buttonCopy->XhasImageData());
}

TEST_F (XDrawingElementTest, CloneIntoAnotherClassIsRefusedWithTheLogLineAndKeepsTheTargetsOwnFields)
{
    struct Case { KorvelObjectID source; const char* className; };
    // className is the class whose clone code writes the log line. For 112023 that is the page
    // button class, not the log-out button's own.
    const Case cases[] = {
        { 112101, "XDrawingImageComponent" }, { 112102, "XDrawingRectangleComponent" }, { 112103, "XDrawingLineComponent" },
        { 112104, "XDrawingEllipseComponent" }, { 112105, "XDrawingWebBrowserComponent" },
        { 112016, "XDrawingPageButtonComponent" }, { 112023, "XDrawingPageButtonComponent" },
    };

    for (const auto& c : cases)
    {
        auto source = xelement (c.source);
        auto target = xloadElement<XDrawingLabelComponent> (112100, "LABEL_TEXT=\"Keep\"");
        XLogCapture log;
        source->XobjectClone (target.get(), true);
        // Exactly one line: the refusal is reported by the class that finds the mismatch and not
        // again further up.
        EXPECT_EQ (log.XcountErrorLines (String (c.className) + "::XobjectClone: Invalid object type!"), 1) << c.source;
        EXPECT_EQ (target->XgetLabelText(), String ("Keep"));
        // The common part is copied: the size is the source's.
        EXPECT_EQ (target->XgetComponentWidth(), source->XgetComponentWidth());
    }

    // The other direction, with the label as the source, since the table above uses it only as the
    // target.
    auto label = xelement (112100);
    auto rectangle = xloadElement<XDrawingRectangleComponent> (112102, "LINE_THICKNESS=\"5\"");
    XLogCapture log;
    label->XobjectClone (rectangle.get(), true);
    EXPECT_EQ (log.XcountErrorLines ("XDrawingLabelComponent::XobjectClone: Invalid object type!"), 1);
    EXPECT_EQ (rectangle->XgetLineThickness(), 5);
}

//==============================================================================
namespace
{
    // One expected property row. readOnly is the value for an editable element in editing mode;
    // the locked runs set it to true.
    struct XRow
    {
        int id;
        var value;
        bool readOnly;
    };

    // Loads the rows into a new list and compares them. The type and font size rows must be there
    // for every kind. An ASSERT in here leaves only this helper, so the calling test goes on with
    // its next check.
    void xexpectRows (XDrawingComponent& element, bool editing, bool editable, const std::vector<XRow>& rows,
                      const std::vector<int>& absent)
    {
        XPropertyDataList list;
        ASSERT_TRUE (element.XloadPropertyAttributes (list, editing, editable));
        EXPECT_TRUE (list.XhasData (KorvelPropertyType));
        EXPECT_TRUE (list.XhasData (KorvelPropertyFontSize));
        for (const auto& row : rows)
        {
            const auto id = static_cast<KorvelPropertyID> (row.id);
            // The value and the flag are read only once the row is known to exist.
            ASSERT_TRUE (list.XhasData (id)) << row.id;
            EXPECT_EQ (list.XgetData (id), row.value) << row.id;
            EXPECT_EQ (list.XgetPropertyDataObject (id).readOnly, row.readOnly) << row.id;
        }
        // Rows that belong to another kind or mode must be missing altogether, not merely
        // read-only.
        for (int id : absent)
            EXPECT_FALSE (list.XhasData (static_cast<KorvelPropertyID> (id))) << id;
    }
}

TEST_F (XDrawingElementTest, EachKindPublishesItsOwnRowsWithTheBaseReadOnlyRule)
{
    struct Case { KorvelObjectID id; String attributes; std::vector<XRow> rows; std::vector<int> absent; };
    // The button type decides which rows appear, whatever else was loaded: type 1 shows the label
    // in row 83, type 2 the picture name in row 84, and type 7 neither. Both log-out buttons leave
    // out the page name in row 21, even when PAGE_NAME is set.
    const std::vector<Case> cases = {
        { 112100, "LABEL_TEXT=\"Hall\"", { { 33, "Hall", false } }, { 31 } },
        { 112101, "IMAGE=\"a.png\"", { { 31, "a.png", false } }, { 33 } },
        { 112102, "LINE_THICKNESS=\"3\" FILL_AREA=\"TRUE\"", { { 71, 3, false }, { 72, true, false } }, { 89 } },
        { 112104, "", { { 71, 1, false }, { 72, false, false } }, { 89 } },
        { 112103, "LINE_TYPE=\"6\"", { { 71, 1, false }, { 89, 6, false } }, { 72 } },
        { 112105, "WEB_URL=\"http://a\" WEB_MENU=\"TRUE\" WEB_BACK=\"TRUE\"",
          { { 147, "http://a", false }, { 148, true, false }, { 151, false, false }, { 149, true, false }, { 150, false, false } }, {} },
        // Without the menu bar its buttons are off and cannot be edited, whatever they hold.
        { 112105, "WEB_RELOAD=\"TRUE\"", { { 148, false, false }, { 151, false, true }, { 149, false, true }, { 150, false, true } }, {} },
        { 112016, "PAGE_NAME=\"P\" NAME=\"L\" IMAGE=\"i.png\"", { { 85, 1, false }, { 21, "P", false }, { 83, "L", false } }, { 84 } },
        { 112016, "BUTTON_TYPE=\"2\" PAGE_NAME=\"P\" NAME=\"L\" IMAGE=\"i.png\"",
          { { 85, 2, false }, { 21, "P", false }, { 84, "i.png", false } }, { 83 } },
        { 112016, "BUTTON_TYPE=\"7\"", { { 85, 7, false }, { 21, "", false } }, { 83, 84 } },
        { 112022, "PAGE_NAME=\"P\" NAME=\"L\"", { { 85, 1, false }, { 83, "L", false } }, { 21, 84 } },
        { 112023, "BUTTON_TYPE=\"2\" PAGE_NAME=\"P\" IMAGE=\"i.png\"", { { 85, 2, false }, { 84, "i.png", false } }, { 21, 83 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.id) + " " + c.attributes);
        auto element = xloadElement (c.id, c.attributes);
        xexpectRows (*element, true, true, c.rows, c.absent);

        // Not editing, or a non-editable element: every own row is read-only.
        std::vector<XRow> locked = c.rows;
        // Only the flag changes. Values and the set of rows must be the same as in the editable
        // run.
        for (auto& row : locked)
            row.readOnly = true;
        xexpectRows (*element, true, false, locked, c.absent);
        // The element locks itself here through its own attribute, although the caller passes
        // editable as true. The temporary element lives until the end of the statement, so the
        // reference stays valid during the call.
        xexpectRows (*xloadElement (c.id, c.attributes + " NON_EDITABLE=\"TRUE\""), true, true, locked, c.absent);
    }
}

TEST_F (XDrawingElementTest, PropertyEditsApplyTheirRowAndMarkThePageModifiedWhenTheyChangeSomething)
{
    const String data = xpictureText();
    using Check = std::function<bool (XDrawingComponent&)>;
    // accepted is the expected return value and also whether the page ends up modified. check
    // looks at the element afterwards, for refused edits too.
    struct Case { KorvelObjectID id; String attributes; int row; var value; bool accepted; Check check; };

    // A cast to a reference throws when the class is wrong, so a wrong ID in the table fails
    // loudly. This lambda returns a copy of the text; the ones below name a reference as return
    // type so that the element itself is reached.
    auto label = [] (XDrawingComponent& e) { return dynamic_cast<XDrawingLabelComponent&> (e).XgetLabelText(); };
    auto image = [] (XDrawingComponent& e) -> XDrawingImageComponent& { return dynamic_cast<XDrawingImageComponent&> (e); };
    auto rectangle = [] (XDrawingComponent& e) -> XDrawingRectangleComponent& { return dynamic_cast<XDrawingRectangleComponent&> (e); };
    auto ellipse = [] (XDrawingComponent& e) -> XDrawingEllipseComponent& { return dynamic_cast<XDrawingEllipseComponent&> (e); };
    auto line = [] (XDrawingComponent& e) -> XDrawingLineComponent& { return dynamic_cast<XDrawingLineComponent&> (e); };
    auto web = [] (XDrawingComponent& e) -> XDrawingWebBrowserComponent& { return dynamic_cast<XDrawingWebBrowserComponent&> (e); };
    auto button = [] (XDrawingComponent& e) -> XDrawingPageButtonComponent& { return dynamic_cast<XDrawingPageButtonComponent&> (e); };

    // Writing the same label text again counts as accepted, but setting button type 1 on a button
    // of type 1 does not. Browser row 148 switches the menu bar: false clears reload, back and
    // forward as well, true turns on the bar alone. An empty picture name drops an image's bytes,
    // while a button keeps its four bytes and only marks them outdated. Row 72 on a line and row
    // 99 on a label are refused because the kind has no such row. Row 21 is accepted on 112022,
    // though that button does not publish it.
    const std::vector<Case> cases = {
        { 112100, "", 33, "Hello", true, [&] (auto& e) { return label (e) == "Hello"; } },
        { 112100, "LABEL_TEXT=\"Same\"", 33, "Same", true, [&] (auto& e) { return label (e) == "Same"; } },
        // A new name outdates the held picture until it is reloaded; no name drops it.
        { 112101, "IMAGE=\"a.png\" IMAGE_DATA=\"" + data + "\"", 31, "b.png", true,
          [&] (auto& e) { return ! image (e).XhasImageData() && image (e).XgetImageDataPtr()->getSize() == 4 && image (e).XgetImageName() == "b.png"; } },
        { 112101, "IMAGE=\"a.png\" IMAGE_DATA=\"" + data + "\"", 31, "", true,
          [&] (auto& e) { return image (e).XgetImageDataPtr()->isEmpty() && image (e).XgetImageName().isEmpty(); } },
        { 112102, "", 71, 3, true, [&] (auto& e) { return rectangle (e).XgetLineThickness() == 3; } },
        { 112102, "", 71, 1, true, [&] (auto& e) { return rectangle (e).XgetLineThickness() == 1; } },
        { 112102, "", 72, true, true, [&] (auto& e) { return rectangle (e).XgetFillArea(); } },
        { 112104, "FILL_AREA=\"TRUE\"", 72, false, true, [&] (auto& e) { return ! ellipse (e).XgetFillArea(); } },
        { 112104, "", 71, 0, true, [&] (auto& e) { return ellipse (e).XgetLineThickness() == 0; } },
        { 112103, "", 89, 7, true, [&] (auto& e) { return line (e).XgetLineType() == KorvelDrawingLineVerticalDownArrow; } },
        { 112103, "", 72, true, false, [&] (auto& e) { return line (e).XgetLineType() == KorvelDrawingLineHorizontal; } },
        { 112105, "WEB_URL=\"http://a\"", 147, "http://a", true, [&] (auto& e) { return web (e).XgetWebURL() == "http://a"; } },
        { 112105, "", 150, false, false, [&] (auto& e) { return ! web (e).XisShowForward(); } },
        { 112105, "WEB_MENU=\"TRUE\"", 151, true, true, [&] (auto& e) { return web (e).XisShowReload(); } },
        { 112105, "WEB_MENU=\"TRUE\" WEB_RELOAD=\"TRUE\" WEB_BACK=\"TRUE\" WEB_FORWARD=\"TRUE\"", 148, false, true,
          [&] (auto& e) { return ! (web (e).XisShowMenu() || web (e).XisShowReload() || web (e).XisShowBack() || web (e).XisShowForward()); } },
        { 112105, "", 148, true, true,
          [&] (auto& e) { return web (e).XisShowMenu() && ! (web (e).XisShowReload() || web (e).XisShowBack() || web (e).XisShowForward()); } },
        { 112016, "", 85, 1, false, [&] (auto& e) { return button (e).XgetPageButtonType() == KorvelPageButtonTextLabel; } },
        { 112016, "", 85, 2, true, [&] (auto& e) { return button (e).XgetPageButtonType() == KorvelPageButtonImage; } },
        { 112016, "", 21, "Lobby", true, [&] (auto& e) { return button (e).XgetPageName() == "Lobby"; } },
        { 112016, "", 83, "Go", true, [&] (auto& e) { return button (e).XgetLabelName() == "Go"; } },
        { 112016, "IMAGE=\"a.png\" IMAGE_DATA=\"" + data + "\"", 84, "", true,
          [&] (auto& e) { return ! button (e).XhasImageData() && button (e).XgetImageDataPtr()->getSize() == 4; } },
        { 112022, "", 21, "Lobby", true, [&] (auto& e) { return button (e).XgetPageName() == "Lobby"; } },
        { 112100, "", 99, 1, false, [] (auto&) { return true; } },
        { 112100, "", 7, "red", true, [] (auto& e) { String o, b, t; e.XgetComponentColourName (o, b, t); return o == "red"; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.id) + " row " + String (c.row) + " " + c.attributes);
        // Declared before the element, so it is destroyed after the element that was given it as
        // parent.
        auto page = xmake<XTestPage> (C_plainPageID);
        auto element = xloadElement (c.id, c.attributes);
        element->xreParentObject (page.get());
        // Both flags are cleared after loading and reparenting, so a mark found below comes from
        // the edit itself.
        element->XsetModifiedState (false);
        page->XsetModifiedState (false);

        // The table is const, so the edit works on a copy of the value.
        var value = c.value;
        EXPECT_EQ (element->XupdatePropertyAttributes (static_cast<KorvelPropertyID> (c.row), value), c.accepted);
        // The edit is made on the element but the mark is read from the page, which shows that it
        // is passed up to the parent.
        EXPECT_EQ (page->XisModified(), c.accepted);
        EXPECT_TRUE (c.check (*element));
    }
}

//==============================================================================
TEST_F (XDrawingElementTest, DynamicLabelTextIsSubstitutedPerCopyOfTheGrid)
{
    String mic ("Mic 3"), empty, main ("Main");
    // The arrays hold pointers to the strings above, which have to outlive them. Index 0 is an
    // empty name, 1 has no string, 2 is "Mic 3", and an index past 3 is outside the list; each of
    // these is a separate case below.
    const Array<String*> inputs { &empty, nullptr, &mic, &empty };
    const Array<String*> outputs { &empty, &main };

    struct Case { const char* dynamic; int columns, row, column; const Array<String*>* in; const Array<String*>* out; const char* label; bool told; };
    // Numbers shown count from 1 while row and column count from 0: row 2 in one column gives
    // "Input 3". For #f the row is ignored, so row 7, column 0 gives "Band 1". #GEQFrequency picks
    // its list by the number of columns, 10, 15 or 31, and 12 columns give "20" at column 5. It
    // has to be the whole text: with " Hz" behind it nothing is changed or announced, just as with
    // an empty dynamic text.
    const Case cases[] = {
        { "Input #i", 1, 2, 0, nullptr, nullptr, "Input 3", true },
        { "Input #i", 1, 2, 0, &inputs, nullptr, "Mic 3", true },      // the name replaces the whole text
        { "Input #i", 1, 3, 0, &inputs, nullptr, "Input 4", true },    // an empty name: the number
        { "Input #i", 1, 1, 0, &inputs, nullptr, "Input 2", true },    // no name at all
        { "Input #i", 1, 9, 0, &inputs, nullptr, "Input 10", true },   // past the list
        { "Out #o", 2, 0, 1, nullptr, &outputs, "Main", true },
        { "Out #o", 2, 0, 0, nullptr, &outputs, "Out 1", true },
        { "#i/#o", 2, 0, 1, nullptr, nullptr, "#i/2", true },          // the last token that applies decides
        { "Band #f", 4, 7, 0, nullptr, nullptr, "Band 1", true },
        { "#GEQFrequency", 10, 0, 0, nullptr, nullptr, "31.5", true },
        { "#GEQFrequency", 10, 0, 9, nullptr, nullptr, "16K", true },
        { "#GEQFrequency", 15, 0, 0, nullptr, nullptr, "25", true },
        { "#GEQFrequency", 15, 0, 1, nullptr, nullptr, "40", true },
        { "#GEQFrequency", 15, 0, 14, nullptr, nullptr, "16K", true },
        { "#GEQFrequency", 31, 0, 0, nullptr, nullptr, "20", true },
        { "#GEQFrequency", 31, 0, 30, nullptr, nullptr, "20K", true },
        { "#GEQFrequency", 12, 0, 5, nullptr, nullptr, "20", true },
        { "#GEQFrequency Hz", 10, 0, 1, nullptr, nullptr, "Keep", false },
        { "", 10, 0, 1, &inputs, &outputs, "Keep", false },
        { "#index", 1, 0, 0, nullptr, nullptr, "#index", true },       // a token only inside a word is left as it stands
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.dynamic) + " " + String (c.columns) + " " + String (c.row) + " " + String (c.column));
        auto label = xelement<XDrawingLabelComponent> (112100);
        // "Keep" marks the rows where the label must not be touched.
        label->XsetLabelText ("Keep");
        label->XsetDynamicLabelText (c.dynamic);
        XChangeCounter changes;
        // Added after the two setters, so the count is about the substitution alone.
        label->addChangeListener (&changes);
        label->XsubstitudeDynamicLabel (c.columns, c.row, c.column, c.in, c.out);
        // Change messages are sent asynchronously; this delivers a pending one at once, without a
        // running message loop. Several changes before it arrive as a single call.
        label->dispatchPendingMessages();
        EXPECT_EQ (label->XgetLabelText(), String (c.label));
        EXPECT_EQ (changes.count, c.told ? 1 : 0);
        // Filling in the text is not an edit by the user and must not leave the element marked for
        // saving.
        EXPECT_FALSE (label->XisModified());
        // The counter is destroyed before the label, so the label must not keep a pointer to it.
        label->removeChangeListener (&changes);
    }
}

TEST_F (XDrawingElementTest, OnlyHttpAndHttpsAddressesWithAHostMayReachTheBrowser)
{
    struct Case { const char* url; bool allowed; };
    const Case cases[] = {
        { "http://example.com", true },           { "https://example.com/a?b=1#c", true },
        { "HTTPS://EXAMPLE.COM", true },          { "hTTp://10.77.0.2:8080/", true },
        { "http://user@host/", true },            { "http://[::1]:80/", true },
        { "javascript:alert(1)", false },         { "JavaScript://example.com/%0Aalert(1)", false },
        { "file:///etc/passwd", false },          { "data:text/html,<b>x</b>", false },
        { "ftp://example.com/", false },          { "", false },
        { "example.com/page", false },            { "/relative/page.html", false },
        { "//example.com/", false },              { "http:///path", false },
        { "http://", false },                     { "http://:80/", false },
        { "http://user@/", false },               { "http:example.com", false },
        { " http://example.com", false },         { "http://exa mple.com", false },
        { "http://example.com\n", false },        { "https:", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XDrawingWebBrowserComponent::XisBrowsableURL (c.url), c.allowed) << c.url;

    // The model keeps the address as the file gives it; only the browser is kept from it.
    auto browser = xloadElement<XDrawingWebBrowserComponent> (112105, "WEB_URL=\"file:///etc/passwd\"");
    EXPECT_EQ (browser->XgetWebURL(), String ("file:///etc/passwd"));
}
