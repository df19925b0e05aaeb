/*
 * Checks how a Vawen control item is read from XML, edited through property rows, turned into
 * display texts, written back and cloned. Items come from the object factory or are built directly
 * as XVawenItem, are then filled from a parsed COMPONENT element or by setters, and are observed
 * through getters, written attributes, property lists, captured log text and recorded message
 * boxes. Most tests walk a local table of cases and build a new item per case, so one case can't
 * colour the next. The helpers at the top hold the shared construction steps, and a directly built
 * item has XobjectInitialize called before anything is read into it.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelControl/XControlVawenControlComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XPictureData.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelID/XPropertyDataList.h"
#include "XModelTestClasses.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace
{
    // The factory maps this number to the item. The same number is spelled out as DEF_ID in
    // xreadVawenItem, so the two have to change together.
    constexpr KorvelObjectID C_vawenItemID = 113003;

    // These three texts are compared as whole strings with what the item reports, including the
    // spaces around the colon, so a reworded message in the item needs the same change here.
    const String C_listTooLong ("Selection list has too many values. Max supported items : 64");
    const String C_labelTooLong ("Number of characters in control object label is over display limit of : 10");
    const String C_labelEmpty ("Control object label cannot be empty.");

    // The item as the factory makes it, with the force-write flag in reach.
    class XVawenItem : public XControlVawenControlComponent
    {
    public:
        using XControlBaseComponent::writeUnchanged;
    };

    // The caller owns the result. It is null when the factory gives nothing or an object that
    // isn't of this type.
    std::unique_ptr<XControlVawenControlComponent> xmakeVawenItem()
    {
        return std::unique_ptr<XControlVawenControlComponent> (
            dynamic_cast<XControlVawenControlComponent*> (XBaseObject::XcreateObject (C_vawenItemID, nullptr, nullptr)));
    }

    // An item read from a COMPONENT element with the attributes (and children).
    std::unique_ptr<XControlVawenControlComponent> xreadVawenItem (const String& attributes, const String& children = {})
    {
        auto item = xmakeVawenItem();
        auto element = XModelTest::xparse ("<COMPONENT DEF_ID=\"113003\" " + attributes + ">" + children + "</COMPONENT>");
        // EXPECT is used instead of ASSERT because the fatal form returns without a value, which a
        // function with a result doesn't allow. The null test below therefore guards the load, and
        // the item is returned even when the load has failed.
        EXPECT_NE (item, nullptr);
        if (item != nullptr && element != nullptr)
            EXPECT_TRUE (item->XloadXML (element.get())) << attributes;
        return item;
    }

    // Reads only the attributes (no proxies are sought).
    void xloadVawenAttributes (XControlBaseComponent& item, const String& attributes)
    {
        // A failing ASSERT leaves just this helper, not the test that called it, so the caller
        // goes on with an item that may be unread.
        auto element = XModelTest::xparse ("<COMPONENT " + attributes + "/>");
        ASSERT_NE (element, nullptr);
        ASSERT_TRUE (item.XloadXMLAttribute (element.get())) << attributes;
    }

    // A list item of a generic-protocol device with the UI range, step and option texts.
    std::unique_ptr<XControlVawenControlComponent> xgenericVawenListItem (int minimum, int maximum, int step, const String& options)
    {
        // The step is passed on as given, including zero, negative and unset values, because the
        // display tests rely on items with an unusable step. An empty options text gives an item
        // without texts of its own.
        auto item = xmakeVawenItem();
        item->XcreateInitialGenericControlParameter();
        item->XsetUIRawMinValue (minimum);
        item->XsetUIRawMaxValue (maximum);
        item->XsetUIRawStep (step);
        item->XsetActionType (KorvelVawenActionTypeList);
        item->XsetGenericControlOptionStringList (options);
        return item;
    }

    // Sends an edit to the row with this property ID number, as the property grid would, and
    // returns whether the item took it. Row 178 is special: it expects the action type plus one.
    bool xupdateVawenRow (XControlBaseComponent& item, int row, const var& newValue)
    {
        // The call gets a local, non-const copy, so whatever it does to the value can't reach the
        // caller's case table.
        var value (newValue);
        return item.XupdatePropertyAttributes (static_cast<KorvelPropertyID> (row), value);
    }

    class XControlVawenControlTest : public XModelTest::XModelFixture {};
}

//==============================================================================
TEST_F (XControlVawenControlTest, TheFactoryMakesTheItemWithItsInitialValues)
{
    auto item = xmakeVawenItem();
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->XgetObjectID(), C_vawenItemID);
    EXPECT_EQ (item->XgetControllerID(), 0);
    EXPECT_TRUE (item->XgetVawenLabel().isEmpty());
    EXPECT_FALSE (item->XgetButtonReverseState());
    EXPECT_EQ (item->XgetActionType(), KorvelVawenActionTypeNone);
    EXPECT_FALSE (item->XisAdvanceItem());
    EXPECT_FALSE (item->XisLabelImage());
    EXPECT_EQ (item->XgetImageMemoryBlock().getSize(), 0u);
    EXPECT_EQ (item->XgetSliderTimeout(), 0);
    EXPECT_FALSE (item->XhasData());
    // An unset step is a marker value of its own. A step of zero is a different case, which the
    // list tests cover separately.
    EXPECT_EQ (item->XgetUIRawStep(), XControlBaseComponent::C_unsetUIRawStep);

    // Nothing of the item's own is written for initial values.
    const String attributes = XModelTest::xwriteAttributes (*item);
    // Leaving out initial values means a new item and one read from an element without these
    // attributes are the same. The loop takes addresses so that a failure can print the tag
    // concerned.
    for (const auto* tag : { &XControlVawenControlComponent::C_vawenControlIDTag, &XControlVawenControlComponent::C_vawenLabelTag,
                             &XControlVawenControlComponent::C_vawenInvertTag, &XControlVawenControlComponent::C_vawenActionTag,
                             &XControlVawenControlComponent::C_vawenOnTextTag, &XControlVawenControlComponent::C_vawenOffTextTag,
                             &XControlVawenControlComponent::C_vawenAdvanceTag, &XControlVawenControlComponent::C_vawenOptionStringTag,
                             &XControlVawenControlComponent::C_vawenLabelImageTag, &XControlVawenControlComponent::C_vawenImageNameTag,
                             &XControlVawenControlComponent::C_vawenImageDataTag, &XControlVawenControlComponent::C_vawenSliderTimeoutTag })
        EXPECT_FALSE (attributes.contains (*tag)) << *tag << " in " << attributes;
}

TEST_F (XControlVawenControlTest, TheElementRoundTripsThroughTheFactory)
{
    // Six bytes repeated 300 times give 1800 bytes. The length is passed explicitly because the
    // pattern holds a zero byte, which would end a plain C string early; together with the high
    // bytes it shows that the picture is handled as binary data.
    MemoryBlock picture;
    for (int i = 0; i < 300; ++i)
        picture.append ("\x89PNG\x00\xff", 6);

    const String attributes = "COMP_ID=\"4\" CONTROLLER_ID=\"7\" VAWEN_LABEL=\"Zone &amp; &quot;1&quot;\" REVERSE=\"1\" ACTION_TYPE=\"1\""
                              " TOGGLE_ON_TEXT=\"&lt;On&gt;\" TOGGLE_OFF_TEXT=\"Off\" ADVANCE=\"TRUE\" LABEL_IMAGE=\"TRUE\""
                              " IMAGE=\"logo.png\" IMAGE_DATA=\"" + XPictureData::XencodeMemoryBlock (picture) + "\""
                              " SLIDER_TIMEOUT=\"30\" OPT_STR=\"Low,'Mid, high',High\" MAX=\"2\" MIN=\"0\" STEP=\"1\"";
    auto item = xreadVawenItem (attributes);
    ASSERT_NE (item, nullptr);

    EXPECT_EQ (item->XgetControllerID(), 7);
    // The getters return decoded text: the entities in the attribute have become a plain ampersand
    // and plain quotes.
    EXPECT_EQ (item->XgetVawenLabel(), String ("Zone & \"1\""));
    EXPECT_TRUE (item->XgetButtonReverseState());
    EXPECT_EQ (item->XgetActionType(), KorvelVawenActionTypeToggle);
    EXPECT_EQ (item->XgetOnText(), String ("<On>"));
    EXPECT_EQ (item->XgetOffText(), String ("Off"));
    EXPECT_TRUE (item->XisAdvanceItem());
    EXPECT_TRUE (item->XisLabelImage());
    EXPECT_EQ (item->XgetImageFileName(), String ("logo.png"));
    EXPECT_EQ (item->XgetImageMemoryBlock(), picture);
    size_t size = 0;
    // The pointer is the item's own block, not a copy, and the size comes back through the
    // argument. It is therefore good just as long as the item lives and its picture isn't
    // replaced.
    EXPECT_EQ (item->XgetImageData (size), item->XgetImageMemoryBlock().getData());
    EXPECT_EQ (size, picture.getSize());
    EXPECT_EQ (item->XgetSliderTimeout(), 30);

    // Written, read by a new item of the same row, written again: the same text.
    const String text = XModelTest::xwriteToText (*item);
    // Besides the values this fixes the order of the attributes and their spacing, since they are
    // searched for as one unbroken run of text.
    EXPECT_TRUE (text.contains (" CONTROLLER_ID=\"7\" VAWEN_LABEL=\"Zone &amp; &quot;1&quot;\" REVERSE=\"1\" ACTION_TYPE=\"1\""
                                " TOGGLE_ON_TEXT=\"&lt;On&gt;\" TOGGLE_OFF_TEXT=\"Off\" ADVANCE=\"TRUE\" LABEL_IMAGE=\"TRUE\""
                                " IMAGE=\"logo.png\" IMAGE_DATA=\"")) << text;
    // The apostrophes were plain in the input but are written as entities. Both forms parse to the
    // same text, so the second reading isn't affected.
    EXPECT_TRUE (text.contains ("\" SLIDER_TIMEOUT=\"30\" OPT_STR=\"Low,&apos;Mid, high&apos;,High\"")) << text;

    auto element = XModelTest::xparse (text);
    auto copy = xmakeVawenItem();
    ASSERT_TRUE (element != nullptr && copy != nullptr);
    ASSERT_TRUE (copy->XloadXML (element.get()));
    // Comparing the whole text also covers attributes that have no getter check above, such as
    // COMP_ID and the range.
    EXPECT_EQ (XModelTest::xwriteToText (*copy), text);
    EXPECT_EQ (copy->XgetImageMemoryBlock(), picture);
}

TEST_F (XControlVawenControlTest, AttributesAreReadAsTheWallControllerReadsThem)
{
    struct Case
    {
        const char* attributes;
        std::function<void (XVawenItem&)> check;
    };
    // A controller number keeps its low eight bits, so 300 becomes 300 - 256 = 44, and text that
    // is no number gives 0. Neither input makes the reading fail.
    const Case cases[] = {
        { "CONTROLLER_ID=\"300\"", [] (XVawenItem& item) { EXPECT_EQ (item.XgetControllerID(), 44); } },
        { "CONTROLLER_ID=\"x\"", [] (XVawenItem& item) { EXPECT_EQ (item.XgetControllerID(), 0); } },
        { "ADVANCE=\"true\" LABEL_IMAGE=\"1\"", [] (XVawenItem& item)
          {
              // Flags are matched by exact text: lower-case "true" and "1" both leave them off,
              // while "TRUE" sets them in the round-trip test.
              EXPECT_FALSE (item.XisAdvanceItem());
              EXPECT_FALSE (item.XisLabelImage());
          } },
        // An action key writes even a value the device holds; no other key does.
        { "ACTION_TYPE=\"2\"", [] (XVawenItem& item) { EXPECT_TRUE (item.writeUnchanged); } },
        { "ACTION_TYPE=\"3\"", [] (XVawenItem& item) { EXPECT_FALSE (item.writeUnchanged); } },
        // A reverse flag of 2 reverses but is neither shown as set nor written back.
        { "REVERSE=\"2\" ACTION_TYPE=\"1\"", [] (XVawenItem& item)
          {
              EXPECT_TRUE (item.XgetButtonReverseState());
              // The rows test finds row 32 on a toggle item that has a DSP parameter, so this case
              // sets action type 1 and adds a parameter before it asks for the row.
              item.XaddDSPParameter (new XDSPKorvelParameterID());
              XPropertyDataList list;
              ASSERT_TRUE (item.XloadPropertyAttributes (list, true, true));
              EXPECT_FALSE ((bool) list.XgetData (static_cast<KorvelPropertyID> (32)));
              EXPECT_FALSE (XModelTest::xwriteAttributes (item).contains (" REVERSE=")) << XModelTest::xwriteAttributes (item);
          } },
        // A timeout of 0 is shown as 99 and not written.
        { "ACTION_TYPE=\"3\" SLIDER_TIMEOUT=\"0\"", [] (XVawenItem& item)
          {
              XPropertyDataList list;
              ASSERT_TRUE (item.XloadPropertyAttributes (list, true, true));
              // The stored 0 means no timeout and 99 stands for it in the grid. The edit test
              // covers the way back, where a typed 99 is stored as 0.
              EXPECT_EQ ((int) list.XgetData (static_cast<KorvelPropertyID> (179)), 99);
              EXPECT_FALSE (XModelTest::xwriteAttributes (item).contains (" SLIDER_TIMEOUT="));
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        XVawenItem item;
        // A directly constructed item gets this call by hand, before the attributes are read.
        // Items from the factory are used without it.
        item.XobjectInitialize();
        xloadVawenAttributes (item, c.attributes);
        c.check (item);
    }
}

TEST_F (XControlVawenControlTest, OptionTextsAreSplitAtCommasOutsideQuotesAndEscapedWhenWritten)
{
    XVawenItem item;
    item.XobjectInitialize();
    // GENERIC is needed here because an item without it returns no texts of its own, as the end of
    // this test shows.
    xloadVawenAttributes (item, "GENERIC=\"TRUE\" OPT_STR=\"Low,'Mid, high',High\"");
    // Four comma-separated pieces become three texts, since the comma between the apostrophes
    // doesn't split. The apostrophes stay part of the second text and aren't stripped.
    EXPECT_EQ (item.XgetParameterStringList(), StringArray ({ "Low", "'Mid, high'", "High" }));

    // Texts of any characters come back as they were.
    const StringArray texts { "A&B", "\"C\"", "<D>" };
    item.XsetGenericControlOptionStringList (texts.joinIntoString (","));
    const String written = XModelTest::xwriteAttributes (item);
    // The setter takes plain characters and the escaping happens at writing, so callers must not
    // escape the texts themselves or they would be escaped twice.
    EXPECT_TRUE (written.contains (" OPT_STR=\"A&amp;B,&quot;C&quot;,&lt;D&gt;\"")) << written;

    XVawenItem copy;
    copy.XobjectInitialize();
    xloadVawenAttributes (copy, written.trim());
    // This holds just when the written text carries the generic flag as well as the texts, because
    // the copy knows nothing but what it has read.
    EXPECT_EQ (copy.XgetParameterStringList(), texts);

    // An item of another kind offers its definition's texts, not its own.
    item.XsetGenericControlOptionStringList ("A,B");
    XVawenItem own;
    own.XobjectInitialize();
    own.XsetGenericControlOptionStringList ("A,B");
    // The texts have been set, yet the list is empty: the kind of item decides which texts are
    // offered, not whether some are stored.
    EXPECT_TRUE (own.XgetParameterStringList().isEmpty());
    own.XsetGenericControlOptionStringList ({});
    EXPECT_FALSE (XModelTest::xwriteAttributes (own).contains (" OPT_STR="));
}

TEST_F (XControlVawenControlTest, PictureBlocksAreBoundedAndKeptWhenRefused)
{
    auto item = xreadVawenItem ("IMAGE_DATA=\"3.AAAA\"");
    ASSERT_NE (item, nullptr);
    // A real copy, not a reference into the item, so a later change of the item's picture would
    // show in the comparisons below.
    const MemoryBlock kept = item->XgetImageMemoryBlock();
    EXPECT_EQ (kept.getSize(), 3u);

    struct Case { String text; bool logged; };
    // The number before the dot is the block's size in bytes. The bound is 2 * 1024 * 1024 =
    // 2097152, and the second text is too large even for 64 bits, so it must be refused and not
    // wrapped round to some small size.
    const Case cases[] = {
        { "2097153.A", true },                 // one byte above the bound: refused before allocating
        { "99999999999999999999.A", true },
        { "-5.A", true },
        { "no dot here", false },              // no block: the picture stays
    };
    for (const auto& c : cases)
    {
        // A new capture per case keeps the refusal logged by one case from satisfying the next.
        XLogCapture log;
        auto element = XModelTest::xparse ("<COMPONENT IMAGE_DATA=\"" + c.text + "\"/>");
        // A refused picture doesn't fail the element: the reading still returns true, so one bad
        // attribute doesn't cost the item its other settings.
        ASSERT_TRUE (item->XloadXMLAttribute (element.get())) << c.text;
        EXPECT_EQ (item->XgetImageMemoryBlock(), kept) << c.text;
        EXPECT_EQ (log.XgetText().contains ("XControlVawenControlComponent::XloadXMLAttribute: picture data refused"), c.logged)
            << c.text << log.XgetText();
    }

    // The bound itself is accepted.
    auto element = XModelTest::xparse ("<COMPONENT IMAGE_DATA=\"2097152.A\"/>");
    // A single character after the dot is enough here, because the block's size follows from the
    // leading number and not from the amount of data behind it.
    ASSERT_TRUE (item->XloadXMLAttribute (element.get()));
    EXPECT_EQ (item->XgetImageMemoryBlock().getSize(), (size_t) XPictureData::C_maxPictureBytes);
}

//==============================================================================
TEST_F (XControlVawenControlTest, AListKeyHoldsAtMost65Values)
{
    constexpr int unsetMax = XControlBaseComponent::C_unsetUIRawMax;
    constexpr int unsetMin = XControlBaseComponent::C_unsetUIRawMin;
    constexpr int unsetStep = XControlBaseComponent::C_unsetUIRawStep;

    struct Case { const char* name; int minimum, maximum, step; bool accepted; };
    // Both ends of the range count: 0 to 64 by 1 is 64 / 1 + 1 = 65 values and 0 to 640 by 10 is
    // 640 / 10 + 1 = 65 as well, so both pass, while one more step makes 66. The full range by 2
    // still holds 2147483648 values, one more than a signed 32-bit count can carry.
    const Case cases[] = {
        { "0 to 64 by 1", 0, 64, 1, true },
        { "0 to 65 by 1", 0, 65, 1, false },
        { "0 to 640 by 10", 0, 640, 10, true },
        { "0 to 650 by 10", 0, 650, 10, false },
        // The whole 32-bit range by 1: counted in 64 bits, far too many.
        { "the unset range by 1", unsetMin, unsetMax, 1, false },
        { "-2147483648 to 2147483647 by 2", std::numeric_limits<int>::min(), unsetMax, 2, false },
        // Without a step of its own nothing is counted and nothing is divided by zero.
        { "0 to 65 by 0", 0, 65, 0, true },
        { "0 to 65 by -1", 0, 65, -1, true },
        { "0 to 65 unset step", 0, 65, unsetStep, true },
        { "the unset range unset step", unsetMin, unsetMax, unsetStep, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto item = xmakeVawenItem();
        item->XsetUIRawMinValue (c.minimum);
        item->XsetUIRawMaxValue (c.maximum);
        item->XsetUIRawStep (c.step);
        // A recognisable starting value: an accepted change to a list resets it to -1, and a
        // refused one must leave the 5 alone.
        item->XsetUIRawTargetValue (5);

        String message;
        // Asking changes nothing in the item. If it already set the type, the edit below would
        // pick the type in force and be reported as no change.
        EXPECT_EQ (item->xverifyNewActionType (KorvelVawenActionTypeList, message), c.accepted);
        EXPECT_EQ (message, c.accepted ? String() : C_listTooLong);

        // Chosen in the property grid ("Wall Control Type" offers the type plus one).
        XModelTest::XScriptedResponder responder;
        // The edit applies the same limit as the direct check but shows its message in a box,
        // which the responder above records. It therefore has to exist before the edit is made.
        EXPECT_EQ (xupdateVawenRow (*item, 178, KorvelVawenActionTypeList + 1), c.accepted);
        EXPECT_EQ (responder.texts, c.accepted ? StringArray() : StringArray (C_listTooLong));
        EXPECT_EQ (item->XgetActionType(), c.accepted ? KorvelVawenActionTypeList : KorvelVawenActionTypeNone);
        EXPECT_EQ (item->XgetUIRawTargetValue(), c.accepted ? -1 : 5);
        EXPECT_EQ (item->XisModified(), c.accepted);
    }
}

TEST_F (XControlVawenControlTest, TheLabelHoldsOneToTenCharacters)
{
    // The warning is a reference, so each case must name a string that outlives the table, as the
    // local empty one and the constants at the top do.
    struct Case { const char* label; bool taken; const String& warning; };
    const String none;
    // The limit counts characters, not bytes: the accented label has 10 characters but takes 14
    // bytes in UTF-8, because four of its letters need two bytes each.
    const Case cases[] = {
        { "A", true, none },
        { "0123456789", true, none },
        { "Ünïcødé 10", true, none },
        { "01234567890", false, C_labelTooLong },
        { "", false, C_labelEmpty },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto item = xmakeVawenItem();
        // With a label already in place, a refused edit can be told from one that clears or
        // shortens the text.
        item->XsetVawenLabel ("Item 1");
        XModelTest::XScriptedResponder responder;
        // The conversion must be explicit because JUCE doesn't read a plain char pointer as UTF-8,
        // and the accented label would be garbled.
        EXPECT_EQ (xupdateVawenRow (*item, 33, String::fromUTF8 (c.label)), c.taken);
        EXPECT_EQ (item->XgetVawenLabel(), c.taken ? String::fromUTF8 (c.label) : String ("Item 1"));
        EXPECT_EQ (responder.texts, c.taken ? StringArray() : StringArray (c.warning));
        EXPECT_EQ (responder.kinds, c.taken ? Array<int>() : Array<int> (KorvelMessageBoxWarning));
        EXPECT_EQ (item->XisModified(), c.taken);
    }
}

TEST_F (XControlVawenControlTest, PropertyEditsChangeTheirFields)
{
    struct Case
    {
        const char* name;
        int row;
        var value;
        bool changed;
        std::function<void (XVawenItem&)> check;
    };
    // The common start is a generic slider with range 10 to 20 and value 12, so an unchanged value
    // reads 12 and an unchanged type reads as slider. For row 178 the numbers are one above the
    // type: 4 picks type 3, which is already set, 3 picks the action type, and 1 and 7 would mean
    // types 0 and 6, which are refused.
    const Case cases[] = {
        { "invert on", 32, true, true, [] (XVawenItem& item) { EXPECT_TRUE (item.XgetButtonReverseState()); } },
        { "on label", 78, "Open", true, [] (XVawenItem& item) { EXPECT_EQ (item.XgetOnText(), String ("Open")); } },
        { "off label", 79, "Shut", true, [] (XVawenItem& item) { EXPECT_EQ (item.XgetOffText(), String ("Shut")); } },
        { "timeout 99 is none", 179, 99, true, [] (XVawenItem& item) { EXPECT_EQ (item.XgetSliderTimeout(), 0); } },
        { "timeout 20", 179, 20, true, [] (XVawenItem& item) { EXPECT_EQ (item.XgetSliderTimeout(), 20); } },
        { "advance", 183, true, true, [] (XVawenItem& item) { EXPECT_TRUE (item.XisAdvanceItem()); } },
        { "type 0 is never chosen", 178, 1, false,
          [] (XVawenItem& item) { EXPECT_EQ (item.XgetActionType(), KorvelVawenActionTypeSlider); } },
        { "the same type again", 178, 4, false,
          [] (XVawenItem& item) { EXPECT_EQ (item.XgetActionType(), KorvelVawenActionTypeSlider); } },
        { "a type past the offered ones", 178, 7, false,
          [] (XVawenItem& item) { EXPECT_EQ (item.XgetActionType(), KorvelVawenActionTypeSlider); } },
        // Choosing an action key starts at the lowest value; the force-write flag waits for the
        // next reading.
        { "action type", 178, 3, true, [] (XVawenItem& item)
          {
              EXPECT_EQ (item.XgetActionType(), KorvelVawenActionTypeAction);
              // The 12 that was read gives way to the range's minimum of 10. The toggle case that
              // follows drops the value to -1 instead.
              EXPECT_EQ (item.XgetUIRawTargetValue(), 10);
              EXPECT_FALSE (item.writeUnchanged);
          } },
        { "toggle type", 178, 2, true, [] (XVawenItem& item) { EXPECT_EQ (item.XgetUIRawTargetValue(), -1); } },
        { "action value typed", 26, "15", true, [] (XVawenItem& item) { EXPECT_EQ (item.XgetUIRawTargetValue(), 15); } },
        { "action value not a number", 26, "high", false, [] (XVawenItem& item) { EXPECT_EQ (item.XgetUIRawTargetValue(), 12); } },
        { "action value picked, no texts", 27, "A", false, [] (XVawenItem& item) { EXPECT_EQ (item.XgetUIRawTargetValue(), 12); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XVawenItem item;
        item.XobjectInitialize();
        xloadVawenAttributes (item, "GENERIC=\"TRUE\" ACTION_TYPE=\"3\" MIN=\"10\" MAX=\"20\" STEP=\"1\" VALUE=\"12\"");
        item.XcreateInitialGenericControlParameter();
        EXPECT_EQ (xupdateVawenRow (item, c.row, c.value), c.changed);
        // The modified state must agree with the returned result. The refused cases also show that
        // reading the attributes and creating the parameter don't mark the item by themselves.
        EXPECT_EQ (item.XisModified(), c.changed);
        c.check (item);
    }
}

TEST_F (XControlVawenControlTest, TheRowsFollowTheActionType)
{
    struct Case { int type; bool bound; std::vector<int> present; std::vector<int> absent; };
    // The lists name the rows worth checking, not the full set. The first two cases differ just in
    // the DSP parameter: without one, even the type row 178 is missing. Value rows then depend on
    // the type: 23 to 25 and 179 come with a slider, 26 with an action key, and 32, 78 and 79 with
    // toggle and momentary keys.
    const Case cases[] = {
        { KorvelVawenActionTypeNone, false, { 3 }, { 95, 33, 178, 183, 23, 24, 25, 26, 27, 32, 78, 79, 179 } },
        { KorvelVawenActionTypeNone, true, { 178, 183 }, { 95, 23, 24, 25, 26, 179 } },
        { KorvelVawenActionTypeToggle, true, { 32, 78, 79 }, { 23, 26, 179 } },
        { KorvelVawenActionTypeAction, true, { 26 }, { 27, 23, 32, 179 } },
        { KorvelVawenActionTypeSlider, true, { 179, 23, 24, 25 }, { 26, 32 } },
        { KorvelVawenActionTypeList, true, {}, { 23, 24, 25, 26, 32, 179 } },
        { KorvelVawenActionTypeMomentary, true, { 32, 78, 79 }, { 23, 26, 179 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.type) + (c.bound ? " bound" : ""));
        auto item = xmakeVawenItem();
        item->XsetActionType (c.type);
        if (c.bound)
            item->XaddDSPParameter (new XDSPKorvelParameterID());

        XPropertyDataList list;
        ASSERT_TRUE (item->XloadPropertyAttributes (list, true, true));
        for (int row : c.present)
            EXPECT_TRUE (list.XhasData (static_cast<KorvelPropertyID> (row))) << row;
        for (int row : c.absent)
            EXPECT_FALSE (list.XhasData (static_cast<KorvelPropertyID> (row))) << row;
        // The row shows the type plus one, the same shift an edit of the row expects, so a shown
        // value can be sent back unchanged. Type 0 appears as 1 here although choosing 1 is
        // refused.
        if (c.bound)
            EXPECT_EQ ((int) list.XgetData (static_cast<KorvelPropertyID> (178)), c.type + 1);
    }

    // Read-only unless the editor edits and arranges.
    auto item = xmakeVawenItem();
    item->XsetActionType (KorvelVawenActionTypeToggle);
    item->XaddDSPParameter (new XDSPKorvelParameterID());
    for (const auto& [editing, arranging] : { std::pair { true, true }, std::pair { true, false }, std::pair { false, true } })
    {
        XPropertyDataList list;
        ASSERT_TRUE (item->XloadPropertyAttributes (list, editing, arranging));
        EXPECT_EQ (list.XgetPropertyDataObject (static_cast<KorvelPropertyID> (178)).readOnly, ! (editing && arranging));
        EXPECT_EQ (list.XgetPropertyDataObject (static_cast<KorvelPropertyID> (78)).readOnly, ! (editing && arranging));
    }

    // A generic action key picks its value among its option texts.
    auto generic = xgenericVawenListItem (10, 30, 10, "A,B,C");
    generic->XsetActionType (KorvelVawenActionTypeAction);
    // With minimum 10 and step 10, the value 20 has index (20 - 10) / 10 = 1 and is shown as "B".
    // Having option texts moves the choice from the typed row 26 to the picked row 27.
    generic->XsetUIRawTargetValue (20);
    XPropertyDataList list;
    ASSERT_TRUE (generic->XloadPropertyAttributes (list, true, true));
    EXPECT_FALSE (list.XhasData (static_cast<KorvelPropertyID> (26)));
    const auto& choice = list.XgetPropertyDataObject (static_cast<KorvelPropertyID> (27));
    EXPECT_TRUE (choice.hasData);
    EXPECT_EQ (choice.optionTexts, StringArray ({ "A", "B", "C" }));
    EXPECT_EQ (choice.value.toString(), String ("B"));
}

//==============================================================================
TEST_F (XControlVawenControlTest, AGenericListKeyNamesItsValuesByItsOptionTexts)
{
    constexpr int unsetStep = XControlBaseComponent::C_unsetUIRawStep;

    struct Case { const char* name; int minimum, maximum, step, raw; const char* option; };
    // The option index is the distance from the minimum divided by the step, rounded down: raw 29
    // gives 19 / 10 = 1 and so "B". An index without a text, a raw value outside the range or a
    // step that isn't positive falls back to the base's text, marked here by nullptr. Over the
    // whole range the distance is 4294967295, more than an int can hold.
    const Case cases[] = {
        { "first", 10, 30, 10, 10, "A" },
        { "second", 10, 30, 10, 20, "B" },
        { "between steps", 10, 30, 10, 29, "B" },
        { "last", 10, 30, 10, 30, "C" },
        { "above the range", 10, 40, 10, 40, nullptr },   // index 3: past the texts
        { "outside the range", 10, 30, 10, 40, nullptr },
        { "below the range", 10, 30, 10, 0, nullptr },
        // Without a usable step no option names a value: the base's text.
        { "step 0", 10, 30, 0, 20, nullptr },
        { "negative step", 10, 30, -10, 20, nullptr },
        { "unset step", 10, 30, unsetStep, 20, nullptr },
        // The whole 32-bit range: the distance is formed in 64 bits.
        { "whole range", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 1, std::numeric_limits<int>::max(), nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto item = xgenericVawenListItem (c.minimum, c.maximum, c.step, "A,B,C");
        // A twin without texts supplies the fallback wording, so the test doesn't depend on how
        // the base formats a number.
        auto plain = xgenericVawenListItem (c.minimum, c.maximum, c.step, {});
        const String baseText = plain->XgetDSPDisplayStirngFromDisplayRawValue (c.raw);
        EXPECT_EQ (item->XgetDSPDisplayStirngFromDisplayRawValue (c.raw), c.option != nullptr ? String (c.option) : baseText);
        // The offered texts stay complete even when none of them names the current value.
        EXPECT_EQ (item->XgetParameterStringList(), StringArray ({ "A", "B", "C" }));
    }

    // A device value goes through the display number to the UI raw value first.
    auto item = xgenericVawenListItem (10, 30, 10, "A,B,C");
    auto* address = dynamic_cast<XDSPGenericParameterID*> (item->XgetFirstControlParamID());
    ASSERT_NE (address, nullptr);
    bool changed = false;
    address->XsetDSPMax (300, changed);
    address->XsetDSPMin (100, changed);
    address->XsetDSPMax (300, changed);
    // 200 lies halfway along the device range 100 to 300, as raw 20 does along 10 to 30, and (20 -
    // 10) / 10 = 1 picks "B". Using the device value directly as a raw value would put it outside
    // the range.
    EXPECT_EQ (item->XgetDSPDisplayStringFromDSPValue (200), String ("B"));

    // An item of its own processor shows the base's texts.
    auto own = xmakeVawenItem();
    own->XsetUIRawMinValue (10);
    own->XsetUIRawMaxValue (30);
    own->XsetUIRawStep (10);
    own->XsetGenericControlOptionStringList ("A,B,C");
    // The range, step and texts match the generic item's, but no generic parameter was created, so
    // the texts are ignored and raw 20 isn't shown as "B".
    EXPECT_TRUE (own->XgetDSPDisplayStirngFromDisplayRawValue (20).isEmpty());
    EXPECT_TRUE (own->XgetDSPDisplayStringFromDSPValue (20).isEmpty());
}

//==============================================================================
TEST_F (XControlVawenControlTest, TheCloneCarriesEveryMember)
{
    MemoryBlock picture ("\x01\x02\x03", 3);
    auto item = xreadVawenItem ("CONTROLLER_ID=\"9\" VAWEN_LABEL=\"Hall\" REVERSE=\"2\" ACTION_TYPE=\"5\" TOGGLE_ON_TEXT=\"on\""
                           " TOGGLE_OFF_TEXT=\"off\" ADVANCE=\"TRUE\" LABEL_IMAGE=\"TRUE\" IMAGE=\"i.png\" IMAGE_DATA=\""
                           + XPictureData::XencodeMemoryBlock (picture) + "\" SLIDER_TIMEOUT=\"12\" OPT_STR=\"x,y\"");
    ASSERT_NE (item, nullptr);

    auto copy = xmakeVawenItem();
    // The copying runs from the item into the object passed in, which must already exist.
    item->XobjectClone (copy.get(), false);
    EXPECT_EQ (XModelTest::xwriteAttributes (*copy), XModelTest::xwriteAttributes (*item));
    // This needs its own check: a reverse flag of 2 isn't written, so the attribute comparison
    // above would pass even if the clone had lost it.
    EXPECT_TRUE (copy->XgetButtonReverseState());
    EXPECT_EQ (copy->XgetImageMemoryBlock(), picture);

    // Another control kind takes the base's members only.
    struct XOtherKind : public XControlBaseComponent {} other;
    XLogCapture log;
    item->XobjectClone (&other, false);
    // A target of the wrong kind is reported in the log with one error line and doesn't stop the
    // cloning of what both kinds share.
    EXPECT_EQ (log.XcountErrorLines ("XControlVawenControlComponent::XobjectClone: Invalid object type!"), 1);
    EXPECT_EQ (other.XgetUIRawTargetValue(), item->XgetUIRawTargetValue());
}

TEST_F (XControlVawenControlTest, LabelImageSettersMarkTheItemModified)
{
    auto item = xmakeVawenItem();
    item->XsetLabelIsImage (true);
    EXPECT_TRUE (item->XisLabelImage());
    EXPECT_TRUE (item->XisModified());

    // The mark left by the first setter is cleared, as otherwise the last check would pass
    // whatever the second setter does.
    item->XsetModifiedState (false);
    item->XsetLabelImageFileName ("key.png");
    EXPECT_EQ (item->XgetImageFileName(), String ("key.png"));
    EXPECT_TRUE (item->XisModified());
}
