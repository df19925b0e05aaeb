#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCabrelonDeviceDefinition.h"
#include "KorvelDataModel/KorvelContainer/VawenPanelContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelPCContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelTouchContainer.h"
#include "KorvelDataModel/KorvelContainer/XTaldorControlPanelContainer.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingImageComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingPageButtonComponent.h"
#include "KorvelDataModel/KorvelDevice/XGenericDevice.h"
#include "KorvelDataModel/XDeviceKindTestSupport.h"
#include "KorvelDataModel/XFakeControls.h"
#include "KorvelDataModel/XModelTestClasses.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlDisplay.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelDataModel/KorvelContainer/XLuaDriverContainer.h"
#include "KorvelUtility/XLiteral.h"
#include "support/FileSizeLimit.h"
#include "support/FileWriting.h"
#include "support/FullFileSystem.h"
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace XControlPanelContainerTest
{
    using namespace XFakeControls;

    constexpr KorvelObjectID C_palvetPageID = 130020;
    constexpr KorvelObjectID C_labelID = 112100;       // a drawing element; a stand-in until the elements exist
    constexpr KorvelObjectID C_systemLabelID = 70010;  // the system view's label, also taken by a page
    // xmakeStandIn has no case of its own for this ID, and the display test relies on getting an
    // object that casts to XControlDisplay.
    constexpr KorvelObjectID C_displayID = 215000;
    constexpr KorvelObjectID C_editorID = 220008;

    // Stand-ins for the classes a page asks the factory for: an element and the control-panel
    // editor (it keeps what it was made with). The model test classes too.
    class XStandIn : public XBaseObject
    {
    public:
        // The pointer is kept untouched and untyped, so a test can compare it with the address of
        // the page that asked for the object.
        explicit XStandIn (const void* data) : creationData (data) {}
        const void* creationData;
    };

    // Shared by the tests through the namespace. Setting it to false makes xmakeStandIn return
    // null for the editor ID, which plays a factory that cannot make one. The test that clears it
    // does not put it back; SetUp does that for the next one.
    bool makesEditors = true;

    XBaseObject* xmakeStandIn (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        switch (id)
        {
            case C_labelID:
            case C_systemLabelID:  return new XModelTest::XTestDragLeaf();
            // Only the editor keeps the creation data; the labels above drop it, since no test
            // asks them what they were made with.
            case C_editorID:       return makesEditors ? new XStandIn (data) : nullptr;
            default:               return XModelTest::xmakeTestObject (id, data, gui, names, ids);
        }
    }

    template <typename Page = XControlPanelContainer>
    std::unique_ptr<Page> xmakePage (KorvelObjectID id = C_palvetPageID, const XBaseObject* parent = nullptr)
    {
        // With the default type a test gets the common page class whatever kind the ID makes.
        // Naming a derived class gives access to calls such as XsavePanelXML, and then the ID has
        // to belong to that class. The caller owns the page.
        return XDeviceKindTest::xcreate<Page> (id, parent);
    }

    // What the page itself writes after the named container's attributes.
    String xownAttributes (XControlPanelContainer& page)
    {
        const String all = XModelTest::xwriteAttributes (page);
        // The qualified call bypasses virtual dispatch, so it writes just the part of the named
        // container below the page. That text is the prefix to strip from the full attribute text.
        const String base = XDefinitionTest::xcaptureWrite ([&page] (FileOutputStream* stream)
                                                            { return page.XUndoableContainer::XupdateXMLAttribute (stream, false, false); });
        // The cut below goes by length alone. If the page wrote something before the inherited
        // attributes, the remainder would be meaningless, so the prefix is checked first and the
        // full text is shown on a mismatch.
        EXPECT_TRUE (all.startsWith (base)) << all;
        return all.substring (base.length());
    }

    // A Palvet controller page element with these attributes after its name, and these children.
    std::unique_ptr<XmlElement> xpageElement (const String& attributes, const String& children = {})
    {
        // The attributes go in unescaped and need their own leading space, as in "
        // TIMEOUT_TIME=\"7\"". DEF_ID and NAME are fixed, so tests reading such an element can
        // expect the name Main.
        return XModelTest::xparse ("<TALDOR_PANEL DEF_ID=\"130020\" NAME=\"Main\"" + attributes + ">" + children + "</TALDOR_PANEL>");
    }

    bool xset (XBaseObject& page, int id, var value)
    {
        // Goes the way the property grid does, by row number. In these tests 70 is the password,
        // 152 and 153 the automatic and time-out log-out, 154 and 155 the background colour and
        // picture name, 201 the time-out to home and 209 the time-out length. The result says
        // whether the page took the row.
        return page.XupdatePropertyAttributes ((KorvelPropertyID) id, value);
    }

    // The property rows that hold data, in ascending order.
    Array<int> xrows (XBaseObject& page, bool editing = true, bool editable = true)
    {
        // Probes each possible ID in turn instead of reading the list's own order, so the result
        // is ascending and can be compared directly with an expected array.
        XPropertyDataList list;
        EXPECT_TRUE (page.XloadPropertyAttributes (list, editing, editable));
        Array<int> rows;
        for (int id = 0; id < XPropertyDataList::C_propertyCount; ++id)
            if (list.XhasData ((KorvelPropertyID) id))
                rows.add (id);
        return rows;
    }

    String xbytes (const MemoryBlock& block)
    {
        // Reads the block as text, which is enough because the test pictures are plain ASCII and
        // not real image files.
        return block.toString();
    }

    class XPageFixture : public testing::Test
    {
    protected:
        // A fatal failure here keeps the test body from running, so no test works on pages without
        // their device definitions. The maker is installed after that check and before any page
        // exists.
        void SetUp() override
        {
            ASSERT_TRUE (definitions.loaded);
            makesEditors = true;
            XBaseObject::XsetTestObjectMaker (&xmakeStandIn, { C_labelID, C_systemLabelID, C_editorID });
        }

        void TearDown() override    { XBaseObject::XsetTestObjectMaker (nullptr); }

    public:
        // A page whose background picture is `bytes` under the file name `name` in the data folder.
        void xgiveBackground (XControlPanelContainer& page, const String& name, const String& bytes)
        {
            // The file has to exist before the load, which looks the name up in the data folder.
            // Setting the name alone only marks the picture as outdated; the load then brings the
            // bytes and makes them count. The method is public because the case lambdas call it
            // through an XPageFixture reference, where protected access is not allowed. A failed
            // ASSERT leaves this helper but not the calling test.
            folder.XwriteFile (name, bytes);
            ASSERT_TRUE (xset (page, XControlPanelContainer::C_propertyBackgroundImage, name));
            String message;
            ASSERT_TRUE (page.XloadBackgroundImageDataFromImageName (message)) << message;
        }

    protected:
        XDeviceKindTest::XEmbeddedDeviceDefinitions definitions;
        // Relative picture names are resolved against this folder, as the expected message for
        // missing.png shows, so a test's files stay apart from other data.
        XDefinitionTest::XDataFolderScope folder;
    };

    //==============================================================================
    // The page element.

    TEST_F (XPageFixture, TheAttributesOfThePageFollowTheirOrderAndConditionsAndReadBack)
    {
        // Each case changes a fresh page, states the exact text the page adds, and is then read
        // into a second page. A null readBack means the second page has to write the same text
        // again.
        struct Case
        {
            const char* what;
            std::function<void (XPageFixture&, XControlPanelContainer&)> setUp;
            const char* attributes;   // what the page writes after the named container's attributes
            const char* readBack = nullptr;   // what a page read from it writes, when that differs
        };
        const Case cases[] = {
            { "a fresh page", [] (auto&, auto&) {}, " BG_COLOR=\"transparentBlack\" SYS=\"TRUE\"" },
            { "a password with both log-out flags, home, a time-out",
              [] (auto&, auto& page)
              {
                  // Covers the five characters XML reserves in one value: &, <, the double quote,
                  // the apostrophe and > come out as &amp;, &lt;, &quot;, &apos; and &gt;.
                  xset (page, 70, "a&b<\"c'>");
                  xset (page, 152, true);
                  xset (page, 153, true);
                  xset (page, 201, true);
                  // 30 differs from the default of 120 and is therefore written; the case with 120
                  // further down expects no TIMEOUT_TIME.
                  xset (page, 209, 30);
              },
              " PASSWORD=\"a&amp;b&lt;&quot;c&apos;&gt;\" AUTO_LOGOUT=\"TRUE\" TIMEOUT_LOGOUT=\"TRUE\" TIMEOUT_HOME=\"TRUE\""
              " TIMEOUT_TIME=\"30\" BG_COLOR=\"transparentBlack\" SYS=\"TRUE\"" },
            { "log-out flags without a password are not written, home is",
              [] (auto&, auto& page)
              {
                  // Both flags are set while the password is empty. The writer ties them to the
                  // password, so of the three values set here just TIMEOUT_HOME appears.
                  xset (page, 152, true);
                  xset (page, 153, true);
                  xset (page, 201, true);
              },
              " TIMEOUT_HOME=\"TRUE\" BG_COLOR=\"transparentBlack\" SYS=\"TRUE\"" },
            { "a time-out of 120 is not written", [] (auto&, auto& page) { xset (page, 209, 120); },
              " BG_COLOR=\"transparentBlack\" SYS=\"TRUE\"" },
            { "the colour name is escaped", [] (auto&, auto& page) { xset (page, 154, "red\"><x a=\"&"); },
              " BG_COLOR=\"red&quot;&gt;&lt;x a=&quot;&amp;\" SYS=\"TRUE\"" },
            { "DEFAULT leaves no colour, read back as transparentBlack", [] (auto&, auto& page) { xset (page, 154, "DEFAULT"); },
              " SYS=\"TRUE\"", " BG_COLOR=\"transparentBlack\" SYS=\"TRUE\"" },
            { "a picture file of ten bytes",
              [] (auto& fixture, auto& page) { fixture.xgiveBackground (page, "pic & more.png", "0123456789"); },
              " BG_COLOR=\"transparentBlack\" BG_IMAGE=\"pic &amp; more.png\" BG_IMAGE_DATA=\"10.vDiLyPSM1bCN4.\" SYS=\"TRUE\"" },
            { "an embedded picture named exactly has no data",
              [] (auto&, auto& page)
              {
                  // The name is that of a picture built into the program. Loading fills the data,
                  // yet only BG_IMAGE is written, in contrast to the file case above, where the
                  // bytes have to travel with the page.
                  xset (page, 155, "BlankImage_png");
                  String message;
                  EXPECT_TRUE (page.XloadBackgroundImageDataFromImageName (message)) << message;
                  EXPECT_TRUE (page.XhasBackgroundImageData());
              },
              " BG_COLOR=\"transparentBlack\" BG_IMAGE=\"BlankImage_png\" SYS=\"TRUE\"" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            // A new page for each case, so nothing set by an earlier case can show up in the
            // attributes of a later one.
            auto page = xmakePage();
            ASSERT_NE (page, nullptr);
            c.setUp (*this, *page);
            // An exact comparison: order, spacing and absent attributes count, not just the
            // presence of the expected ones.
            EXPECT_EQ (xownAttributes (*page), String (c.attributes));

            // Read back into a fresh page, which writes the same.
            const auto element = XModelTest::xparse (XModelTest::xwriteToText (*page));
            // Parsing the complete element, and not just the attributes, also proves that the
            // escaped values form valid XML. Without this check the load below would get a null
            // element.
            ASSERT_NE (element, nullptr);
            auto copy = xmakePage();
            ASSERT_TRUE (copy->XloadXML (element.get()));
            EXPECT_EQ (xownAttributes (*copy), String (c.readBack != nullptr ? c.readBack : c.attributes));
            EXPECT_EQ (copy->XgetPanelPassword(), page->XgetPanelPassword());
            // An empty colour writes no BG_COLOR, and a missing BG_COLOR reads as
            // transparentBlack. The DEFAULT case therefore comes back with a name the source page
            // did not have.
            EXPECT_EQ (copy->XgetBackgroundColorName(), page->XgetBackgroundColorName().isEmpty() ? String ("transparentBlack")
                                                                                                  : page->XgetBackgroundColorName());
            EXPECT_EQ (copy->XgetBackgroundImageName(), page->XgetBackgroundImageName());
        }
    }

    // Checks what a page takes from attributes that are missing, out of range or spelled
    // differently. Flags need the exact text TRUE, so true, True, 1 and yes all read as false, and
    // the log-out flags stay false as well when no password is given.
    TEST_F (XPageFixture, ReadingTakesDefaultsAndOnlyExactTrue)
    {
        struct Case
        {
            const char* attributes;
            const char* password;
            // The last flag, location, is what SYS gives. Unlike a fresh page, which writes
            // SYS=\"TRUE\", a page read without the attribute has it false.
            bool autoLogout, timeoutLogout, timeoutHome, location;
            int timeout;
            // A missing BG_COLOR gives transparentBlack, while BG_COLOR=\"\" is kept as an empty
            // name. The cases hold both, since the two look alike but end differently.
            const char* colour;
            // The bytes expected after decoding. The text form is a byte count, a dot and six-bit
            // characters: 3.gI1X announces three bytes, 24 bits, hence four characters, and gives
            // abc. Without the dot, as in 3gI1X, no data results and the load still succeeds.
            const char* data;
        };
        const Case cases[] = {
            { "", "", false, false, false, false, 120, "transparentBlack", "" },
            { " PASSWORD=\"pw\" AUTO_LOGOUT=\"TRUE\" TIMEOUT_LOGOUT=\"TRUE\" TIMEOUT_HOME=\"TRUE\" SYS=\"TRUE\" TIMEOUT_TIME=\"7\"",
              "pw", true, true, true, true, 7, "transparentBlack", "" },
            { " PASSWORD=\"pw\" AUTO_LOGOUT=\"true\" TIMEOUT_LOGOUT=\"True\" TIMEOUT_HOME=\"1\" SYS=\"yes\"",
              "pw", false, false, false, false, 120, "transparentBlack", "" },
            { " AUTO_LOGOUT=\"TRUE\" TIMEOUT_LOGOUT=\"TRUE\" TIMEOUT_HOME=\"TRUE\"", "", false, false, true, false, 120,
              "transparentBlack", "" },
            // A time-out below one second would end the page at once: the grid's floor holds here too.
            { " TIMEOUT_TIME=\"0\"", "", false, false, false, false, 120, "transparentBlack", "" },
            { " TIMEOUT_TIME=\"-5\"", "", false, false, false, false, 120, "transparentBlack", "" },
            { " BG_COLOR=\"\"", "", false, false, false, false, 120, "", "" },
            { " BG_COLOR=\"red\" BG_IMAGE_DATA=\"3.gI1X\"", "", false, false, false, false, 120, "red", "abc" },
            { " BG_IMAGE_DATA=\"3gI1X\"", "", false, false, false, false, 120, "transparentBlack", "" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.attributes);
            auto page = xmakePage();
            const auto element = xpageElement (c.attributes);
            // Each of these cases loads successfully; an odd attribute value falls back to its
            // default and does not fail the page.
            ASSERT_TRUE (page->XloadXML (element.get()));
            EXPECT_EQ (page->XgetComponentName(), String ("Main"));
            EXPECT_EQ (page->XgetPanelPassword(), String (c.password));
            // XhasPanelPassword has to agree with the text itself, since the log-out flags and
            // their property rows depend on whether there is a password.
            EXPECT_EQ (page->XhasPanelPassword(), String (c.password).isNotEmpty());
            EXPECT_EQ (page->XisAutoLogout(), c.autoLogout);
            EXPECT_EQ (page->XisTimeoutLogout(), c.timeoutLogout);
            EXPECT_EQ (page->XisTimeoutHome(), c.timeoutHome);
            EXPECT_EQ (page->XisBackgroundImageInSystem(), c.location);
            EXPECT_EQ (page->XgetTimeoutTime(), c.timeout);
            EXPECT_EQ (page->XgetBackgroundColorName(), String (c.colour));
            // Compares the raw block and not XhasBackgroundImageData. The case with abc has data
            // but no picture name, and the block is filled all the same.
            EXPECT_EQ (xbytes (*page->XgetBackgroundImageDataPtr()), String (c.data));
        }
    }

    // Follows a page with four child elements through load, write and load. Two become children:
    // the OTHER element is passed over although its DEF_ID is a valid one, and EDIT_ATTR ends up
    // as the page's editing attributes.
    TEST_F (XPageFixture, ChildrenAreMadeByTheFactoryInOrderAndWrittenBack)
    {
        auto page = xmakePage();
        const auto element = xpageElement ({}, "<COMPONENT DEF_ID=\"112100\" NAME=\"Title\" X=\"5\"/><OTHER DEF_ID=\"112100\"/>"
                                               "<COMPONENT DEF_ID=\"70010\" NAME=\"Note\"/><EDIT_ATTR DEF_ID=\"231001\"/>");
        ASSERT_TRUE (page->XloadXML (element.get()));
        // Fatal on purpose, because the next lines index the child array.
        ASSERT_EQ (page->XgetNumberOfChild(), 2);
        EXPECT_EQ (page->XgetAllChildrenArray()[0]->XgetObjectID(), C_labelID);
        EXPECT_EQ (page->XgetAllChildrenArray()[1]->XgetObjectID(), C_systemLabelID);
        EXPECT_NE (page->XgetEditingAttributes(), nullptr);

        const String text = XModelTest::xwriteToText (*page);
        // The written element begins with a line break and puts its closing tag on a line of its
        // own, so pages can be appended to a file one after the other.
        EXPECT_TRUE (text.startsWith ("\n<TALDOR_PANEL DEF_ID=\"130020\"")) << text;
        EXPECT_TRUE (text.endsWith ("\n</TALDOR_PANEL>")) << text;
        auto copy = xmakePage();
        const auto again = XModelTest::xparse (text);
        ASSERT_TRUE (copy->XloadXML (again.get()));
        // Comparing whole texts covers the children, their order and the editing attributes in one
        // step, without a getter for each.
        EXPECT_EQ (XModelTest::xwriteToText (*copy), text);
    }

    // A page element comes over the network: a COMPONENT may only make a control or a drawing
    // element, never an object of another class.
    TEST_F (XPageFixture, AComponentOfAnotherKindFailsThePageAndMakesNothing)
    {
        // IDs from outside the two permitted groups, among them the page's own 130020, so a page
        // cannot be nested in a page either.
        const int refused[] = { XModelTest::C_leafID, 701004, 130020, 1, 114000, 80000, 70012 };

        for (const int id : refused)
        {
            SCOPED_TRACE (id);
            auto page = xmakePage();
            const auto element = xpageElement ({}, "<COMPONENT DEF_ID=\"" + String (id) + "\" NAME=\"Odd\"/>");
            // Taken just before the load, so a test leaf that was made for the refused component
            // and left behind would raise the count.
            const int before = XModelTest::XTestLeaf::liveCount;
            // One capture per ID, so the count of one further down cannot be met by a line from an
            // earlier round.
            XLogCapture log;
            // One refused component fails the whole load; it is not skipped the way the unknown
            // OTHER tag is.
            EXPECT_FALSE (page->XloadXML (element.get()));
            EXPECT_EQ (page->XgetNumberOfChild(), 0);
            EXPECT_EQ (XModelTest::XTestLeaf::liveCount, before);
            EXPECT_EQ (log.XcountErrorLines ("XBaseContainer->XloadContainerXML: Object ID " + String (id)
                                             + " cannot be placed in this container"), 1);
        }
    }

    //==============================================================================
    // The page kinds.

    TEST_F (XPageFixture, EachKindHasItsTagSizesFileAndPasteBit)
    {
        // One row per object ID, not per class: two IDs share the touch class and four share the
        // PC class, and each page must still write the ID it was made with.
        struct Case
        {
            KorvelObjectID id;
            const char* tag;
            int width, height, tree;
            StringArray sizeNames;
            // The single bit of the mask that XallowComponentPaste accepts for this kind.
            int pasteBit;
            // The kind's class name as it appears in its own log lines; it tells which class's
            // save ran.
            const char* className;
        };
        const StringArray baseSizes { "800 x 600", "1000 x 750", "1200 x 900" };
        // The first name belongs to the size a new page starts with, here 699 x 395; the loop
        // checks that through widths[0] and heights[0].
        const StringArray palvetSizes { "Palvet50 Landscape", "Palvet80 Landscape", "Palvet50 Portrait", "Palvet80 Portrait",
                                        "360 x 640", "800 x 480", "1024 x 620", "1024 x 768", "1920 x 1080", "1366 x 768" };
        const Case cases[] = {
            { 130020, "TALDOR_PANEL", 699, 395, 4, palvetSizes, 7, "XTaldorControlPanelContainer" },
            { 130009, "TOUCH_PANEL", 800, 430, 4, { "800 x 430" }, 3, "XControlPanelTouchContainer" },
            { 130013, "TOUCH_PANEL", 800, 430, 4, { "800 x 430" }, 3, "XControlPanelTouchContainer" },
            { 130003, "PC_PANEL", 800, 600, 4, baseSizes, 4, "XControlPanelPCContainer" },
            { 130007, "PC_PANEL", 800, 600, 4, baseSizes, 4, "XControlPanelPCContainer" },
            { 130010, "PC_PANEL", 800, 600, 4, baseSizes, 4, "XControlPanelPCContainer" },
            { 130019, "PC_PANEL", 800, 600, 4, baseSizes, 4, "XControlPanelPCContainer" },
            { 130023, "VAWEN_PANEL", 800, 600, 5, baseSizes, 9, "VawenPanelContainer" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.id);
            auto page = xmakePage (c.id);
            ASSERT_NE (page, nullptr);
            EXPECT_EQ (page->XgetObjectID(), c.id);
            EXPECT_EQ (page->XgetContainerWidth(), c.width);
            EXPECT_EQ (page->XgetContainerHeight(), c.height);
            EXPECT_EQ ((int) page->XgetComponentTreeType(), c.tree);

            int count = 0;
            const String* names = nullptr;
            const int* widths = nullptr;
            const int* heights = nullptr;
            // Starts false so that the later check proves the call set it.
            bool custom = false;
            page->XgetContainerAllowSize (count, names, widths, heights, custom);
            // The page hands out plain pointers with one shared count. Copying the names into a
            // StringArray compares length and content together.
            EXPECT_EQ (StringArray (names, count), c.sizeNames);
            EXPECT_EQ (widths[0], c.width);
            EXPECT_EQ (heights[0], c.height);
            EXPECT_TRUE (custom);

            for (int bit = 0; bit < 32; ++bit)
            {
                // Bit by bit, the mask with one bit set must pass for the kind's bit alone, and
                // the mask with just that bit missing must fail for it alone. With bit 7, 0x80 is
                // accepted and 0xFFFFFF7F refused, while 0x01 is refused and 0xFFFFFFFE accepted.
                EXPECT_EQ (page->XallowComponentPaste (1u << bit), bit == c.pasteBit) << bit;
                EXPECT_EQ (page->XallowComponentPaste (~(1u << bit)), bit != c.pasteBit) << bit;
            }

            // The element under the kind's tag, keeping the object ID it was made with.
            const String text = XModelTest::xwriteToText (*page);
            // XgetObjectID was checked above; this checks that the same ID reaches the text, which
            // matters where several IDs share a tag such as PC_PANEL.
            EXPECT_TRUE (text.startsWith ("\n<" + String (c.tag) + " DEF_ID=\"" + String (c.id) + "\"")) << text;
            EXPECT_TRUE (text.endsWith ("\n</" + String (c.tag) + ">")) << text;

            // The page file goes through a temporary file beside it: one that cannot be made (a
            // process that may open no more files) stops the save.
            const File target = folder.XgetFile ("page.xml");
            {
                // The capture sits in an inner scope, so it ends before the successful save below.
                XLogCapture log;
                auto* kindPage = page.get();
                // The expected 0 is the save returning false. XsavePanelXML is reached through the
                // concrete kinds, so the page is cast to each of them in turn.
                EXPECT_EQ (korveltest::withoutFreeDescriptor ([&]
                {
                    if (auto* palvet = dynamic_cast<XTaldorControlPanelContainer*> (kindPage))      return palvet->XsavePanelXML (target);
                    else if (auto* touch = dynamic_cast<XControlPanelTouchContainer*> (kindPage))   return touch->XsavePanelXML (target);
                    else if (auto* pc = dynamic_cast<XControlPanelPCContainer*> (kindPage))         return pc->XsavePanelXML (target);
                    else if (auto* vawen = dynamic_cast<VawenPanelContainer*> (kindPage))           return vawen->XsavePanelXML (target);
                    // Reached if the page is none of the four kinds. Returning true then breaks
                    // the expected 0, so a kind without a branch here cannot pass unnoticed.
                    return true;
                }), 0);
                EXPECT_EQ (log.XcountErrorLines (String (c.className) + "::XsavePanelXML: Error creating temp file"), 1);
            }
            // The failed save may leave neither a target nor a temporary file behind.
            EXPECT_FALSE (target.exists());
            EXPECT_EQ (korveltest::tempsBeside (target), StringArray());

            // Without the blocker it is written: XML type 3 and the element under the kind's tag.
            bool saved = false;
            // Starts from saved being false, so a page that matches no branch fails the assertion
            // after the chain.
            if (auto* palvet = dynamic_cast<XTaldorControlPanelContainer*> (page.get()))      saved = palvet->XsavePanelXML (target);
            else if (auto* touch = dynamic_cast<XControlPanelTouchContainer*> (page.get()))   saved = touch->XsavePanelXML (target);
            else if (auto* pc = dynamic_cast<XControlPanelPCContainer*> (page.get()))         saved = pc->XsavePanelXML (target);
            else if (auto* vawen = dynamic_cast<VawenPanelContainer*> (page.get()))           saved = vawen->XsavePanelXML (target);
            ASSERT_TRUE (saved);
            String app, version;
            KorvelOemID oem {};
            // Reads the type from the saved file's header; 3 is the value the page files in these
            // tests carry, and files with type 1 are refused by the loading test further down.
            EXPECT_EQ (XXMLUtility::XretrieverKorvelXMLType (target, app, version, oem), 3);
            String error;
            const auto root = XXMLReader::XparseFile (target, error);
            ASSERT_NE (root, nullptr) << error;
            EXPECT_NE (root->getChildByName (c.tag), nullptr);
            EXPECT_EQ (korveltest::tempsBeside (target), StringArray());
            // The next kind uses the same file name and first expects that no target exists, so
            // the file has to go before the loop continues.
            target.deleteFile();
        }
    }

    // Fills a page with values that differ from the defaults, saves it, and checks the file's
    // permissions, its layout and the page loaded from it. A value left at its default could be
    // lost without the comparison showing it.
    TEST_F (XPageFixture, ASavedPalvetPageFileLoadsBackEqualAndIsItsOwnersOnly)
    {
        auto page = xmakePage<XTaldorControlPanelContainer>();
        page->XsetName ("Lobby");
        xset (*page, 70, "1234");
        xset (*page, 152, true);
        xset (*page, 201, true);
        xset (*page, 209, 45);
        xset (*page, 154, "navy");
        xgiveBackground (*page, "back.png", "PNGDATA");
        // The child is made with the page as its parent and then handed over as a raw pointer; the
        // test does not delete it.
        page->XaddChild (XBaseObject::XcreateObject (C_labelID, page.get(), nullptr));
        // Set explicitly so that the false expected after the save shows the save clearing the
        // flag, and not a flag that was never set.
        page->XsetModifiedState (true);

        const File target = folder.XgetFile ("Lobby.xml");
        ASSERT_TRUE (page->XsavePanelXML (target.getFullPathName()));
        EXPECT_FALSE (page->XisModified());
        EXPECT_EQ (korveltest::tempsBeside (folder.XgetFile ("Lobby.xml")), StringArray());

        // The struct keyword is needed because stat names both a type and a function; the call
        // below picks the function with its leading colons.
        struct stat info {};
        ASSERT_EQ (::stat (target.getFullPathName().toRawUTF8(), &info), 0);
        // The mask removes the file-type bits and leaves the permissions. 0600 is reading and
        // writing for the owner and nothing for group or others, which matters as the file holds
        // the page password.
        EXPECT_EQ (info.st_mode & 0777, 0600u);

        String error;
        const auto root = XXMLReader::XparseFile (target, error);
        ASSERT_NE (root, nullptr) << error;
        ASSERT_EQ (root->getNumChildElements(), 2);
        // The header comes first and the page element second; the type check on loading depends on
        // that header.
        EXPECT_TRUE (root->getChildElement (0)->hasTagName ("KORVEL_HEADER"));
        EXPECT_EQ (root->getChildElement (0)->getIntAttribute ("XML_TYPE"), 3);
        EXPECT_TRUE (root->getChildElement (1)->hasTagName ("TALDOR_PANEL"));

        auto copy = xmakePage<XTaldorControlPanelContainer>();
        ASSERT_TRUE (copy->XloadPanelXML (target.getFullPathName()));
        // The full text of both pages is compared, and the lines after it name a few values
        // directly, so a field missing from the writer altogether would still be noticed for
        // those.
        EXPECT_EQ (XModelTest::xwriteToText (*copy), XModelTest::xwriteToText (*page));
        EXPECT_EQ (copy->XgetPanelPassword(), String ("1234"));
        EXPECT_EQ (xbytes (*copy->XgetBackgroundImageDataPtr()), String ("PNGDATA"));
        EXPECT_EQ (copy->XgetNumberOfChild(), 1);
    }

    // A full disk cuts the last buffer of the file short without failing the stream: the save
    // must then fail and leave the page file as it was (the file-size limit of a child process
    // stands in for the full disk).
    TEST_F (XPageFixture, ASaveCutShortByAFullDiskLeavesThePageFileAsItWas)
    {
        auto page = xmakePage<XTaldorControlPanelContainer>();
        page->XsetName ("Lobby");
        xset (*page, 70, "1234");
        page->XsetModifiedState (true);

        const File target = folder.XgetFile ("Lobby.xml");
        // Recognisable old content, so the checks can tell an untouched file from one that was
        // emptied or partly replaced.
        ASSERT_TRUE (target.replaceWithText ("old page"));

        // Two places to run out of room: after 16 bytes, near the start of the file, and after
        // 200, further into it.
        for (const rlim_t limit : { (rlim_t) 16, (rlim_t) 200 })
        {
            SCOPED_TRACE ((int) limit);
            // 0 stands for a save that returned false, 1 for one that returned true, as the last
            // run with enough room shows.
            EXPECT_EQ (korveltest::underFileSizeLimit (limit, [&] { return page->XsavePanelXML (target.getFullPathName()); }), 0);
            EXPECT_EQ (target.loadFileAsString(), "old page");
        }

        // The counter-check: with 1 << 20, that is 1,048,576 bytes, the same save under the same
        // helper succeeds. The failures above therefore come from the limit and not from the
        // helper or the page.
        EXPECT_EQ (korveltest::underFileSizeLimit (1 << 20, [&] { return page->XsavePanelXML (target.getFullPathName()); }), 1);
        EXPECT_TRUE (target.loadFileAsString().contains ("TALDOR_PANEL")) << target.loadFileAsString();
    }

    // The page and its password onto a full file system of its own, under a file-size limit, or
    // with a control whose writing throws: the old file stays and no copy of the password is
    // left; a page file written whole is its owner's alone there too.
    TEST_F (XPageFixture, APageSaveThatCannotBeWrittenWholeLeavesTheOldFileAndNoPassword)
    {
        auto page = xmakePage<XTaldorControlPanelContainer>();
        page->XsetName ("Lobby");
        xset (*page, 70, "1234");
        page->XaddChild (XBaseObject::XcreateObject (C_labelID, page.get(), nullptr));

        // The helper gets a writer and a way to break it. The second lambda adds a child whose
        // writing throws, and nothing in this test takes that child off the page again, so saves
        // after it keep failing.
        korveltest::checkWriterOnEveryFault ({ "the page save",
                                               [&] (const File& file) { return page->XsavePanelXML (file); },
                                               [&] { page->XaddChild (new XModelTest::XThrowingLeaf()); }, true },
                                             folder.folder, "Lobby.xml");
    }

    TEST_F (XPageFixture, TwoSavesInARowAndALeftoverTemporaryFileSucceed)
    {
        auto page = xmakePage<VawenPanelContainer> (130023);
        ASSERT_NE (page, nullptr);
        const File target = folder.XgetFile ("Vawen.xml");
        // Has the target's name with temp_ in front, and is there before the first save.
        folder.XwriteFile ("temp_Vawen.xml", "a leftover of an earlier run");

        ASSERT_TRUE (page->XsavePanelXML (target));
        // The new name makes the second file differ from the first, so the check for Second proves
        // that an existing target is replaced.
        page->XsetName ("Second");
        ASSERT_TRUE (page->XsavePanelXML (target));
        // The leftover is never taken for a save's own temporary file (nor, fresh, touched).
        EXPECT_EQ (korveltest::tempsBeside (target), StringArray ("temp_Vawen.xml"));
        // Content as well as presence is checked: a save that reused the name and put the file
        // back would pass the check on the name list alone.
        EXPECT_EQ (folder.XgetFile ("temp_Vawen.xml").loadFileAsString(), String ("a leftover of an earlier run"));
        EXPECT_TRUE (target.loadFileAsString().contains ("<VAWEN_PANEL DEF_ID=\"130023\""));
        EXPECT_TRUE (target.loadFileAsString().contains ("NAME=\"Second\""));
        EXPECT_FALSE (target.loadFileAsString().contains ("leftover"));
    }

    // Three files that are no page files: one with a header of type 1 that even contains a
    // matching page element, one that is not XML, and one that does not exist. Each has to end in
    // the same message with the page unchanged.
    TEST_F (XPageFixture, AFileOfAnotherTypeShowsMessageTwoAndIsNotRead)
    {
        const File schematic = folder.XwriteFile ("schematic.xml", "<?xml version=\"1.0\"?><KORVEL><KORVEL_HEADER XML_TYPE=\"1\"/>"
                                                                   "<TALDOR_PANEL DEF_ID=\"130020\" NAME=\"Wrong\"/></KORVEL>");
        const File text = folder.XwriteFile ("notes.txt", "just text");

        for (const File& file : { schematic, text, folder.XgetFile ("missing.xml") })
        {
            SCOPED_TRACE (file.getFileName());
            auto page = xmakePage<XTaldorControlPanelContainer>();
            page->XsetName ("Kept");
            // Created per round, so texts starts empty and has to hold exactly one message after
            // the load.
            XModelTest::XScriptedResponder responder;
            EXPECT_FALSE (page->XloadPanelXML (file.getFullPathName()));
            EXPECT_EQ (responder.texts, StringArray (XLiteral::XgetString (2)));
            EXPECT_EQ (XLiteral::XgetString (2), String ("Invalid Project File. Cannot Open. Please retry with a different file."));
            // The schematic's page element is called Wrong. Still finding Kept shows that the type
            // check comes before any of the file is read into the page.
            EXPECT_EQ (page->XgetComponentName(), String ("Kept"));
        }
    }

    // These loads get past the type check or come without a file, and the outcome is a log line. A
    // PC page has the right type but the wrong tag for a touch page. A file cut off inside its
    // element gives the same line, because no panel node can be found in it.
    TEST_F (XPageFixture, APageFileOfAnotherKindOrNoneIsLoggedAndNotRead)
    {
        auto pcPage = xmakePage<XControlPanelPCContainer> (130007);
        const File pcFile = folder.XgetFile ("pc.xml");
        ASSERT_TRUE (pcPage->XsavePanelXML (pcFile));

        auto touch = xmakePage<XControlPanelTouchContainer> (130013);
        {
            XLogCapture log;
            EXPECT_FALSE (touch->XloadPanelXML (pcFile.getFullPathName()));
            EXPECT_EQ (log.XcountErrorLines ("XControlPanelTouchContainer::XloadPanelXML: Panel Node not found, Invalid XML file!"), 1);
        }
        {
            XLogCapture log;
            // Given as a File, the missing page file is logged. In the test before this one a
            // missing file given as a path text to a Palvet page ends in the message instead.
            EXPECT_FALSE (touch->XloadPanelXML (folder.XgetFile ("gone.xml")));
            EXPECT_EQ (log.XcountErrorLines ("XControlPanelTouchContainer::XloadpanelXML: Panel file does not exists!"), 1);
        }
        {
            folder.XwriteFile ("cut.xml", "<?xml version=\"1.0\"?><KORVEL><KORVEL_HEADER XML_TYPE=\"3\"/><TOUCH_PANEL");
            XLogCapture log;
            EXPECT_FALSE (touch->XloadPanelXML (folder.XgetFile ("cut.xml")));
            EXPECT_EQ (log.XcountErrorLines ("XControlPanelTouchContainer::XloadPanelXML: Panel Node not found, Invalid XML file!"), 1);
        }
    }

    // Loads pages from named resources. The Vawen page reads one; the three other kinds tried here
    // fall through to the base container, which logs that it is not implemented and leaves the
    // page empty.
    TEST_F (XPageFixture, OnlyTheVawenPageLoadsADefaultPageFromAResource)
    {
        // Holds the resources this test adds by name; they have to be added before the loads that
        // look them up.
        XDefinitionTest::XResourceScope resources;
        resources.Xadd ("Panel_Test_xml", "<KORVEL><KORVEL_HEADER XML_TYPE=\"3\"/><VAWEN_PANEL DEF_ID=\"130023\" NAME=\"Home\""
                                          " PASSWORD=\"pw\" AUTO_LOGOUT=\"TRUE\"><COMPONENT DEF_ID=\"112100\" NAME=\"Title\"/>"
                                          "</VAWEN_PANEL></KORVEL>");
        // Well-formed, but with another kind's tag, so the parse succeeds and the search for the
        // Vawen node is what fails.
        resources.Xadd ("Panel_Other_xml", "<KORVEL><TALDOR_PANEL DEF_ID=\"130020\"/></KORVEL>");

        auto vawen = xmakePage<VawenPanelContainer> (130023);
        ASSERT_TRUE (vawen->XloadContainerXMLFromResource ("Panel_Test_xml"));
        EXPECT_EQ (vawen->XgetComponentName(), String ("Home"));
        EXPECT_EQ (vawen->XgetNumberOfChild(), 1);
        // The flag is only kept because the resource also gives a password; without one it would
        // read as false.
        EXPECT_TRUE (vawen->XisAutoLogout());
        EXPECT_TRUE (xownAttributes (*vawen).contains (" PASSWORD=\"pw\" AUTO_LOGOUT=\"TRUE\""));

        {
            auto page = xmakePage<VawenPanelContainer> (130023);
            XLogCapture log;
            // No resource was added under this name, so there is nothing to parse. The log line
            // goes on with the parser's error text, hence the search for a part of the line and
            // not for the whole.
            EXPECT_FALSE (page->XloadContainerXMLFromResource ("Panel_Vawen_xml"));
            EXPECT_EQ (log.XcountLinesContaining ("*ERROR  * VawenPanelContainer->XloadContainerXMLFromResource: Cannot Parse XML from "
                                                  "resource:Panel_Vawen_xml *** Error : "), 1);
        }
        {
            auto page = xmakePage<VawenPanelContainer> (130023);
            XLogCapture log;
            EXPECT_FALSE (page->XloadContainerXMLFromResource ("Panel_Other_xml"));
            EXPECT_EQ (log.XcountErrorLines ("VawenPanelContainer->XloadContainerXMLFromResource: Node NOT found:"), 1);
        }
        // One ID from each of the other three kinds.
        for (const KorvelObjectID id : { 130020, 130009, 130003 })
        {
            auto page = xmakePage (id);
            XLogCapture log;
            EXPECT_FALSE (page->XloadContainerXMLFromResource ("Panel_Test_xml"));
            EXPECT_EQ (log.XcountErrorLines ("XBaseContainer->XloadContainerXMLFromResource: Not implemented for resource:Panel_Test_xml"), 1);
            EXPECT_EQ (page->XgetNumberOfChild(), 0);
        }
    }

    //==============================================================================
    // The property grid.

    TEST_F (XPageFixture, ThePropertyRowsFollowThePasswordAndTheKind)
    {
        struct Case
        {
            const char* what;
            KorvelObjectID kind;
            const char* password;
            bool timeoutLogout, timeoutHome;
            Array<int> rows;
        };
        // The rules behind the rows: 152 and 153 need a password, 209 needs one of the two
        // time-out flags, and 154 and 155 belong to the Palvet page. The Vawen page shows neither
        // 70 nor the log-out rows, yet a time-out log-out set on it still brings up 209, as the
        // last case expects.
        const Case cases[] = {
            { "PC page, no password", 130003, "", false, false, { 2, 70, 201 } },
            { "PC page, password", 130003, "pw", false, false, { 2, 70, 152, 153, 201 } },
            { "PC page, password and time-out log-out", 130003, "pw", true, false, { 2, 70, 152, 153, 201, 209 } },
            { "PC page, home only", 130003, "", false, true, { 2, 70, 201, 209 } },
            { "touch page, password", 130009, "pw", false, false, { 2, 70, 152, 153, 201 } },
            { "Palvet page, no password", 130020, "", false, false, { 2, 70, 154, 155, 201 } },
            { "Palvet page, password and time-out log-out", 130020, "pw", true, false, { 2, 70, 152, 153, 154, 155, 201, 209 } },
            { "Vawen page, no password", 130023, "", false, false, { 2, 201 } },
            { "Vawen page, home", 130023, "", false, true, { 2, 201, 209 } },
            { "Vawen page, password and time-out log-out", 130023, "pw", true, false, { 2, 201, 209 } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            auto page = xmakePage (c.kind);
            xset (*page, 70, c.password);
            xset (*page, 153, c.timeoutLogout);
            xset (*page, 201, c.timeoutHome);
            // Compares the complete list, so an additional row fails as surely as a missing one.
            EXPECT_EQ (xrows (*page), c.rows);
        }
    }

    // A row can be changed only if the grid is editing, the caller says editable and the page is
    // not marked non-editable; each of the last three cases breaks one of these conditions. The
    // values have to be there in every case.
    TEST_F (XPageFixture, TheRowsAreReadOnlyUnlessEditedAndEditable)
    {
        auto page = xmakePage();
        xset (*page, 70, "pw");
        // Password and time-out log-out are both set so that rows 152, 153 and 209 exist and can
        // be examined.
        xset (*page, 153, true);
        xset (*page, 209, 33);

        struct Case { bool editing, editable, nonEditable, readOnly; };
        const Case cases[] = {
            { true, true, false, false }, { true, false, false, true }, { false, true, false, true }, { true, true, true, true },
        };
        for (const auto& c : cases)
        {
            // One page serves all the cases, so the mark is set in each round and not just in the
            // last, which needs it.
            page->XsetNonEditable (c.nonEditable);
            XPropertyDataList list;
            ASSERT_TRUE (page->XloadPropertyAttributes (list, c.editing, c.editable));
            for (const int id : { 70, 152, 153, 154, 155, 201 })
                EXPECT_EQ (list.XgetPropertyDataObject ((KorvelPropertyID) id).readOnly, c.readOnly) << id;
            EXPECT_EQ (list.XgetData ((KorvelPropertyID) 70).toString(), String ("pw"));
            EXPECT_EQ ((int) list.XgetData ((KorvelPropertyID) 209), 33);
        }
    }

    // Changes go through a page that sits in a parent, because an accepted change has to mark that
    // parent as modified. The test also covers the link between password and log-out flags, the
    // lower limit of the time-out and a row the page does not know.
    TEST_F (XPageFixture, PropertyChangesFollowTheirRulesAndMarkTheParent)
    {
        auto parent = XDeviceKindTest::xcreate<XModelTest::XTestPage> (XModelTest::C_pageID);
        auto* page = dynamic_cast<XControlPanelContainer*> (XBaseObject::XcreateObject (C_palvetPageID, parent.get(), nullptr));
        parent->XaddChild (page);
        // Cleared after the child was added, so that the mark checked below can only come from the
        // property change.
        parent->XsetModifiedState (false);

        EXPECT_TRUE (xset (*page, 70, "pw"));
        EXPECT_TRUE (parent->XisModified());
        EXPECT_TRUE (xset (*page, 152, true));
        EXPECT_TRUE (xset (*page, 153, true));
        EXPECT_TRUE (page->XisAutoLogout() && page->XisTimeoutLogout());
        // Emptying the password also switches off both log-out flags, so they do not come back on
        // when a password is entered again.
        EXPECT_TRUE (xset (*page, 70, ""));
        EXPECT_FALSE (page->XisAutoLogout() || page->XisTimeoutLogout());
        EXPECT_FALSE (page->XhasPanelPassword());

        // Values below 1 become 120, the default; 1 is the smallest value kept. So 0 and -3 are
        // both stored as 120, and 1 and 600 stay as given.
        for (const auto& [given, stored] : std::vector<std::pair<int, int>> { { 0, 120 }, { -3, 120 }, { 1, 1 }, { 600, 600 } })
        {
            EXPECT_TRUE (xset (*page, 209, given));
            EXPECT_EQ (page->XgetTimeoutTime(), stored) << given;
        }

        // Both marks are cleared first, so the refused row has to leave the parent exactly as it
        // is.
        parent->XsetModifiedState (false);
        page->XsetModifiedState (false);
        EXPECT_FALSE (xset (*page, 99, 1));
        EXPECT_FALSE (parent->XisModified());
    }

    // Records background changes as text and ignores the other container events, so a test can
    // compare the whole sequence of calls with one expected list.
    class XBackgroundListener : public XContainerListener
    {
    public:
        void XchildAddedHandler (XBaseObject*) override {}
        void XchildRemovedHandler (XBaseObject*) override {}
        void XcontainerSizeChangedHandler (int, int) override {}
        // Joins both names with a bar, so an empty one stays visible: \"|new.png\" is no colour
        // with a picture, and \"|\" is neither.
        void XcontainerBackgroundChangedHandler (String& colour, String& image) override    { calls.add (colour + "|" + image); }
        void XcontainerUndoOperationStart() override {}
        void XcontainerUndoOperationEnd() override {}
        StringArray calls;
    };

    TEST_F (XPageFixture, BackgroundChangesReachEachListenerOnceWithBothNames)
    {
        auto page = xmakePage<XTaldorControlPanelContainer>();
        // Done before the listeners are added, so setting up the first picture does not show in
        // their records.
        xgiveBackground (*page, "old.png", "OLD");
        XBackgroundListener first, second;
        page->XaddChildAddedListener (&first);
        page->XaddChildAddedListener (&second);

        EXPECT_TRUE (xset (*page, 154, "red"));
        EXPECT_TRUE (xset (*page, 155, "new.png"));
        // The new name has no picture loaded for it yet. The page keeps the old bytes but no
        // longer reports them as its background, which keeps OLD from passing for new.png.
        EXPECT_FALSE (page->XhasBackgroundImageData()) << "the old picture no longer counts";
        EXPECT_EQ (xbytes (*page->XgetBackgroundImageDataPtr()), String ("OLD"));
        EXPECT_TRUE (xset (*page, 154, "DEFAULT"));
        // An empty name removes the picture altogether: the block is emptied, unlike after a
        // change to another name.
        EXPECT_TRUE (xset (*page, 155, ""));
        EXPECT_TRUE (page->XgetBackgroundImageDataPtr()->isEmpty());
        EXPECT_FALSE (xownAttributes (*page).contains ("BG_"));

        // One entry per change, with both current names even when one of them changed: red, then
        // new.png, then DEFAULT, which arrives as an empty colour, then the empty picture name.
        const StringArray expected { "red|old.png", "red|new.png", "|new.png", "|" };
        EXPECT_EQ (first.calls, expected);
        EXPECT_EQ (second.calls, expected);

        // The other kinds do not take the background rows.
        auto pc = xmakePage (130003);
        EXPECT_FALSE (xset (*pc, 154, "red"));
        // The listeners are locals declared after the page and are destroyed before it, so they
        // are taken off while they still exist.
        page->XremoveChildAddedListener (&first);
        page->XremoveChildAddedListener (&second);
    }

    // Follows the picture block through a change of name, a load by name, two failed loads and a
    // load from a full path. What counts is when the block is replaced and when it stays.
    TEST_F (XPageFixture, APictureLoadedByANewNameCountsAgain)
    {
        auto page = xmakePage<XTaldorControlPanelContainer>();
        xgiveBackground (*page, "a.png", "AAA");
        folder.XwriteFile ("b.png", "BBB");
        xset (*page, 155, "b.png");
        EXPECT_FALSE (page->XhasBackgroundImageData());

        String message;
        // The load by name replaces the bytes and ends the outdated state that the new name
        // brought about.
        ASSERT_TRUE (page->XloadBackgroundImageDataFromImageName (message)) << message;
        EXPECT_TRUE (page->XhasBackgroundImageData());
        EXPECT_EQ (xbytes (*page->XgetBackgroundImageDataPtr()), String ("BBB"));

        // A failed load keeps the block.
        xset (*page, 155, "missing.png");
        EXPECT_FALSE (page->XloadBackgroundImageDataFromImageName (message));
        // The message is the fixed text 80 followed by the full path in the data folder, which
        // shows where the name was looked up.
        EXPECT_EQ (message, XLiteral::XgetString (80) + folder.folder.getFullPathName() + "/missing.png");
        EXPECT_EQ (xbytes (*page->XgetBackgroundImageDataPtr()), String ("BBB"));
        EXPECT_FALSE (page->XloadBackgroundImageDataFromFile (folder.XgetFile ("nope.png").getFullPathName(), message));
        EXPECT_TRUE (message.startsWith (XLiteral::XgetString (80)));
        // The load by path takes a.png although the page's name was last set to missing.png; the
        // bytes come from the path given and not from the stored name.
        ASSERT_TRUE (page->XloadBackgroundImageDataFromFile (folder.XgetFile ("a.png").getFullPathName(), message));
        EXPECT_EQ (xbytes (*page->XgetBackgroundImageDataPtr()), String ("AAA"));
    }

    //==============================================================================
    // The walks over the controls.

    class XWalkFixture : public XPageFixture
    {
    protected:
        // The base setup has to run first, since it installs the maker that the page and the label
        // below depend on.
        void SetUp() override
        {
            XPageFixture::SetUp();
            page = xmakePage();
            // Returns the control after adding it, so creating, adding and keeping the pointer fit
            // in one line each. The casts back to XFakeControl are valid because that is the type
            // just created.
            auto add = [this] (XControlBaseComponent* control) { page->XaddChild (control); return control; };
            first = static_cast<XFakeControl*> (add (new XFakeControl (journal, "A")));
            // A child that is no control, placed between the two that are. The walks have to step
            // over it without stopping.
            page->XaddChild (XBaseObject::XcreateObject (C_labelID, page.get(), nullptr));
            second = static_cast<XFakeControl*> (add (new XFakeControl (journal, "B")));
            page->XinsertChildDisplayOrder (second, 0);    // display order does not matter: child order does
        }

        std::unique_ptr<XControlPanelContainer> page;
        // Both controls write into this one list, so it shows the order of calls across controls
        // and not just the calls to each.
        StringArray journal;
        XFakeControl* first = nullptr;
        XFakeControl* second = nullptr;
    };

    TEST_F (XWalkFixture, EveryWalkCallsTheControlsInChildOrder)
    {
        // Both controls use protocol 7 at different addresses but share the physical ID 11. Lists
        // by address should therefore hold two entries, and the device list one.
        first->protocolID = 7;
        first->ip = "10.0.0.1";
        second->protocolID = 7;
        second->ip = "10.0.0.2";
        first->physicalID = 11;
        second->physicalID = 11;

        // Each case is one walk and the journal text it has to leave. The lambdas capture the
        // lists below by reference, so those have to outlive the cases.
        struct Case
        {
            const char* what;
            std::function<void (XControlPanelContainer&)> walk;
            const char* calls;
        };
        Array<unsigned int> ids;
        StringArray ips;
        Array<XDeviceGenericParameterID*> parameters;
        Array<int64> devices;
        HashMap<short, KorvelObjectID> byDevice;
        byDevice.set (3, 4500001);
        const Case cases[] = {
            { "synchronise all", [] (auto& p) { p.XsynchronizeAllChildControlWithRemoteDSPValue(); }, "A:sync,B:sync" },
            { "protocols", [&] (auto& p) { p.XdetermineGenericProtocol (ids); }, "A:protocols,B:protocols" },
            { "protocol devices", [&] (auto& p) { p.XdetermineGenericProtocol (ips, ids, parameters); },
              "A:protocolDevices,B:protocolDevices" },
            { "drivers", [&] (auto& p) { p.XdetermineLuaDriverProtocol (ids); }, "A:drivers,B:drivers" },
            { "driver devices", [&] (auto& p) { p.XdetermineLuaDriverProtocol (ips, ids, parameters); },
              "A:driverDevices,B:driverDevices" },
            { "Taldor devices", [&] (auto& p) { p.XdetermineTaldorDeviceList (devices); }, "A:taldorDevices,B:taldorDevices" },
            { "target", [] (auto& p) { p.XupdateTaldorControlObjectTargetDeviceID (5, 123456789012LL); },
              "A:target 5 123456789012,B:target 5 123456789012" },
            { "driver", [] (auto& p) { p.XupdateUIObjectLuaDriverID (4500002); }, "A:driver 4500002,B:driver 4500002" },
            { "driver by device", [&] (auto& p) { p.XupdateUIObjectLuaDriverIDFromDeviceID (byDevice); },
              "A:driverByDevice 1,B:driverByDevice 1" },
        };

        for (const auto& c : cases)
        {
            // Journal and lists are emptied before each walk. The device list is left alone, as a
            // single case fills it and it is checked after the loop.
            journal.clear();
            ids.clear();
            ips.clear();
            parameters.clear();
            c.walk (*page);
            EXPECT_EQ (journal.joinIntoString (","), String (c.calls)) << c.what;
        }

        // The lists the controls filled stay one entry per device.
        page->XdetermineGenericProtocol (ips, ids, parameters);
        // The two protocol numbers are equal, yet both entries stay because the addresses differ:
        // the three lists run in parallel, one position per device.
        EXPECT_EQ (ips, StringArray ({ "10.0.0.1", "10.0.0.2" }));
        EXPECT_EQ (ids, Array<unsigned int> ({ 7u, 7u }));
        EXPECT_EQ (parameters.size(), 2);
        // Both controls report 11, and the list holds it once.
        EXPECT_EQ (devices, Array<int64> ({ (int64) 11 }));
    }

    // A control is synchronised if it is periodic and also third-party or generic. Of the six
    // combinations the first three meet this. The first control is never changed, and no entry
    // from it is expected in any round.
    TEST_F (XWalkFixture, OnlyPeriodic3rdPartyAndGenericControlsAreSynchronisedOnTheirOwn)
    {
        struct Case { bool thirdParty, generic, periodic; bool synced; };
        const Case cases[] = {
            { true, false, true, true }, { false, true, true, true }, { true, true, true, true },
            { true, false, false, false }, { false, true, false, false }, { false, false, true, false },
        };
        for (const auto& c : cases)
        {
            journal.clear();
            second->thirdParty = c.thirdParty;
            second->generic = c.generic;
            second->periodic = c.periodic;
            // One call per combination, with the journal cleared before it, so an entry must stem
            // from the flags just set.
            page->XsynchronizeAll3rdPartyControlWithRemoteDSPValue();
            EXPECT_EQ (journal.joinIntoString (","), c.synced ? String ("B:sync") : String()) << c.thirdParty << c.generic << c.periodic;
        }
    }

    TEST_F (XWalkFixture, TheCompileHandsTheMapsToEveryControlAndLeavesTheStatus)
    {
        // The two maps are given different sizes, one entry and two, which matches the 1 and 2 in
        // the expected journal and would show if they were swapped.
        XDeviceIDMap ids, all;
        ids.set (1, 100);
        all.set (1, 100);
        all.set (2, 200);
        XDeviceGenericParameterMap generic;
        XDeviceDSPTypeMap types;
        // Starts from a warning and a text rather than from the neutral values, so a compile that
        // reset either of them would be noticed.
        KorvelResultStatus status = KorvelResultStatusWarning;
        String message ("kept");

        EXPECT_TRUE (page->XcompilePanel (ids, all, generic, types, status, message));
        EXPECT_EQ (journal.joinIntoString (","), String ("A:compile 1 2,B:compile 1 2"));
        EXPECT_EQ (status, KorvelResultStatusWarning);
        EXPECT_EQ (message, String ("kept"));

        auto empty = xmakePage();
        // A page without controls compiles successfully; having nothing to do is no failure.
        EXPECT_TRUE (empty->XcompilePanel (ids, all, generic, types, status, message));
    }

    //==============================================================================
    // Displays, editors and the parent's say on Taldor controls.

    TEST_F (XPageFixture, DisplaysAndEditorsAreMadeWithThePageAsCreationData)
    {
        auto page = xmakePage();
        auto* child = XBaseObject::XcreateObject (C_labelID, page.get(), nullptr);
        page->XaddChild (child);
        XBaseObject owner;

        // The page returns a raw pointer and keeps no hold on it; the test takes ownership here,
        // as it does for the editors below.
        std::unique_ptr<XBaseObject> display (page->XcreateControlDisplay (&owner));
        auto* shown = dynamic_cast<XControlDisplay*> (display.get());
        ASSERT_NE (shown, nullptr);
        EXPECT_EQ (shown->XgetObjectID(), C_displayID);
        EXPECT_EQ (shown->XgetParent(), &owner);
        EXPECT_EQ (shown->XgetDataModelContainerObject(), static_cast<XBaseContainer*> (page.get()));

        // Starts with the other panel type, so that Single afterwards shows the call set it.
        KorvelEditingPanelType type = KorvelEditingPanelMultiPage;
        Array<XBaseObject*> editors;
        ASSERT_TRUE (page->XcreateObjectEditor (&owner, type, editors));
        // Checked before the first element is taken; an empty list would make the next line
        // invalid.
        ASSERT_EQ (editors.size(), 1);
        std::unique_ptr<XBaseObject> editor (editors[0]);
        EXPECT_EQ (type, KorvelEditingPanelSingle);
        EXPECT_EQ (editor->XgetObjectID(), C_editorID);
        EXPECT_EQ (editor->XgetParent(), &owner);
        // The creation data is an untyped pointer, so the address has to be formed through the
        // same base class. The page is cast to XBaseObject first, since the address of a base part
        // need not equal that of the whole object.
        EXPECT_EQ (dynamic_cast<XStandIn*> (editor.get())->creationData, static_cast<const void*> (static_cast<XBaseObject*> (page.get())));

        std::unique_ptr<XBaseObject> childEditor (page->XcreateObjectEditorForChild (&owner, child));
        ASSERT_NE (childEditor, nullptr);
        EXPECT_EQ (childEditor->XgetObjectID(), C_editorID);
        // The editor for a child is also made with the page as its data, not with the child it was
        // asked for.
        EXPECT_EQ (dynamic_cast<XStandIn*> (childEditor.get())->creationData,
                   static_cast<const void*> (static_cast<XBaseObject*> (page.get())));

        XBaseObject stranger;
        XLogCapture log;
        // An object that is not among the page's children gives null and one error line, and no
        // editor is made.
        EXPECT_EQ (page->XcreateObjectEditorForChild (&owner, &stranger), nullptr);
        EXPECT_EQ (log.XcountErrorLines ("XControlPanelContainer->XcreateObjectEditorForChild: Child not found!"), 1);

        makesEditors = false;
        // The list still holds the pointer of the first editor, which the test already owns, so it
        // is emptied before the call that has to leave it empty.
        editors.clear();
        EXPECT_FALSE (page->XcreateObjectEditor (&owner, type, editors));
        EXPECT_TRUE (editors.isEmpty());
    }

    TEST_F (XPageFixture, TheParentDecidesWhetherTaldorControlsMayBePlaced)
    {
        // Cabrelon models of the test's own, one that allows them and one that does not (the
        // embedded tables hold none), under IDs that no row of the object-ID table makes.
        for (const String definition : { String ("ID=\"700482\" NAME=\"CAB_YES\" DESC=\"Yes\" TALDOR_CTL=\"TRUE\""),
                                         String ("ID=\"700483\" NAME=\"CAB_NO\" DESC=\"No\"") })
        {
            XCabrelonDeviceDefinition::Ptr cabrelon (new XCabrelonDeviceDefinition());
            const auto element = XDefinitionTest::xparse ("<DEFINITION " + definition + "/>");
            const unsigned int id = cabrelon->XloadXML (element.get());
            // An ID of 0 would mean the definition was not read, and storing it would put it under
            // the wrong key.
            ASSERT_NE (id, 0u);
            // Has to happen before the loop below creates the devices and asks them, since the
            // answer depends on the definition found for their ID.
            ASSERT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryCabrelonDevice, id,
                                                                                        cabrelon.get()));
        }
        // Takes the place of the fixture's maker for this test and passes other IDs on to it;
        // TearDown removes it just the same.
        XBaseObject::XsetTestObjectMaker ([] (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids) -> XBaseObject*
        {
            if (id == 700482 || id == 700483 || id == 700165)
                return new XModelTest::XTestLeaf();
            return xmakeStandIn (id, data, gui, names, ids);
        }, { 700165 });

        // The parent is given as a function, so each one is created when its turn comes, after the
        // definitions and the maker are in place.
        struct Case { const char* what; std::function<std::unique_ptr<XBaseObject>()> parent; bool allowed; };
        const Case cases[] = {
            { "no parent", [] { return nullptr; }, false },
            { "a Lua driver document", [] { return std::make_unique<XLuaDriverContainer>(); }, true },
            { "a Taldor model that allows them", [] { return std::unique_ptr<XBaseObject> (XBaseObject::XcreateObject (700165, nullptr, nullptr)); }, true },
            { "a Taldor model that does not", [] { return std::unique_ptr<XBaseObject> (XBaseObject::XcreateObject (701004, nullptr, nullptr)); }, false },
            { "a Cabrelon model that allows them", [] { return std::unique_ptr<XBaseObject> (XBaseObject::XcreateObject (700482, nullptr, nullptr)); }, true },
            { "a Cabrelon model that does not", [] { return std::unique_ptr<XBaseObject> (XBaseObject::XcreateObject (700483, nullptr, nullptr)); }, false },
            { "a component without definition", [] { return std::unique_ptr<XBaseObject> (XBaseObject::XcreateObject (XModelTest::C_leafID, nullptr, nullptr)); }, false },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            // Declared before the page, so it is destroyed after it and the page's parent pointer
            // stays valid throughout. For the first case it is null, and the answer has to be no.
            auto parent = c.parent();
            auto page = xmakePage (C_palvetPageID, parent.get());
            ASSERT_NE (page, nullptr);
            EXPECT_EQ (page->XisSupportTaldorControlElement(), c.allowed);
        }
    }

    //==============================================================================
    // Cloning.

    TEST_F (XPageFixture, ACloneCopiesEveryFieldOfThePage)
    {
        // Values that differ from a fresh page in every field set, so a field the clone forgot
        // would stay at its default and show.
        auto page = xmakePage();
        page->XsetName ("Source");
        xset (*page, 70, "pw");
        xset (*page, 152, true);
        xset (*page, 153, true);
        xset (*page, 201, true);
        xset (*page, 209, 9);
        xset (*page, 154, "teal");
        xgiveBackground (*page, "clone.png", "CLONE");
        // Changes the name without loading, so the page now holds bytes that do not belong to its
        // name. The copy has to take over bytes, name and that state together.
        xset (*page, 155, "renamed.png");    // the picture is outdated now

        auto copy = xmakePage();
        page->XobjectClone (copy.get(), true);
        EXPECT_EQ (XModelTest::xwriteAttributes (*copy), XModelTest::xwriteAttributes (*page));
        EXPECT_EQ (copy->XgetPanelPassword(), String ("pw"));
        EXPECT_TRUE (copy->XisAutoLogout() && copy->XisTimeoutLogout() && copy->XisTimeoutHome());
        EXPECT_EQ (copy->XgetTimeoutTime(), 9);
        EXPECT_EQ (copy->XgetBackgroundColorName(), String ("teal"));
        EXPECT_EQ (copy->XgetBackgroundImageName(), String ("renamed.png"));
        EXPECT_EQ (xbytes (*copy->XgetBackgroundImageDataPtr()), String ("CLONE"));
        EXPECT_FALSE (copy->XhasBackgroundImageData()) << "the outdated flag travels with the copy";
        EXPECT_TRUE (copy->XisBackgroundImageInSystem());

        // The image-location flag read off a file travels too.
        auto plain = xmakePage();
        const auto element = xpageElement ({});
        ASSERT_TRUE (plain->XloadXML (element.get()));
        // The same target is cloned into a second time. Its flag was true from the first clone, so
        // the false below proves that the value is overwritten and not merely left alone.
        plain->XobjectClone (copy.get(), true);
        EXPECT_FALSE (copy->XisBackgroundImageInSystem());

        XModelTest::XTestLeaf stranger;
        XLogCapture log;
        // A target that is no page is refused with a log line; the call returns nothing, so the
        // log is where the refusal can be seen.
        page->XobjectClone (&stranger, true);
        EXPECT_EQ (log.XcountErrorLines ("XControlPanelContainer::XobjectClone: Invalid object type!"), 1);
    }

    // The page password stays out of the log whatever the page goes through.
    TEST_F (XPageFixture, NoLogLineHoldsThePagePassword)
    {
        // A text unlikely to occur in a log for any other reason, so that finding it would mean
        // the password itself was written.
        const String secret ("Pa55-w0rd-xyz");
        // Lowers the log level to debug before anything happens, so that detailed lines are
        // examined too and not only errors.
        XDefinitionTest::XLogLevelScope everything (XLogLevelDebug);
        XLogCapture log;

        auto page = xmakePage<XTaldorControlPanelContainer>();
        xset (*page, 70, secret);
        const File target = folder.XgetFile ("secret.xml");
        EXPECT_TRUE (page->XsavePanelXML (target));

        auto copy = xmakePage<XTaldorControlPanelContainer>();
        EXPECT_TRUE (copy->XloadPanelXML (target.getFullPathName()));
        EXPECT_EQ (copy->XgetPanelPassword(), secret);

        // Writing a file inside blocked.xml makes that name a folder, so the save that follows
        // cannot put its file there and goes through its error path.
        folder.XwriteFile ("blocked.xml/inside", "x");
        EXPECT_FALSE (page->XsavePanelXML (folder.XgetFile ("blocked.xml")));

        // A page element that carries the password and fails because of its child, so the error
        // line for a refused element is covered as well.
        const auto bad = xpageElement (" PASSWORD=\"" + secret + "\"", "<COMPONENT DEF_ID=\"701004\"/>");
        EXPECT_FALSE (xmakePage()->XloadXML (bad.get()));

        XModelTest::XTestLeaf stranger;
        page->XobjectClone (&stranger, true);
        page->XobjectClone (copy.get(), true);

        const String text = log.XgetText();
        // Shows that the capture was working and the error path was taken; with an empty log the
        // next check would pass without proving anything.
        EXPECT_TRUE (text.contains ("Error creating temp file")) << text;
        EXPECT_FALSE (text.contains (secret)) << text;
    }

    //==============================================================================
    // The picture list.

    TEST_F (XPageFixture, PageBackgroundsEnterTheImageListInPageOrder)
    {
        auto first = xmakePage();
        auto second = xmakePage();
        xgiveBackground (*first, "one.png", "ONE");
        xgiveBackground (*second, "two.png", "TWO");
        const auto element = xpageElement (" BG_IMAGE=\"three.png\" BG_IMAGE_DATA=\"3.gI1X\"");
        auto third = xmakePage();
        // Without a name or SYS of its own to rely on, the third page gets its picture purely from
        // the attributes, which is the case where the location flag starts out false.
        ASSERT_TRUE (third->XloadXML (element.get()));   // read without SYS
        EXPECT_FALSE (third->XisBackgroundImageInSystem());

        XCabrelonPanelImageConfig config;
        KorvelResultStatus status = KorvelResultStatusOK;
        String message;
        // All three pages share one list, which is what makes the numbering run on from page to
        // page.
        for (auto* page : { first.get(), second.get(), third.get() })
            EXPECT_TRUE (page->XgenerateImageList (config, status, message));

        ASSERT_EQ (config.XgetNumberOfImages(), 3);
        // Entering a picture renames it after its place in the list, counted from 1, while the
        // block array counts from 0: PanelImage_1 belongs to block 0.
        EXPECT_EQ (first->XgetBackgroundImageName(), String ("PanelImage_1"));
        EXPECT_EQ (second->XgetBackgroundImageName(), String ("PanelImage_2"));
        EXPECT_EQ (third->XgetBackgroundImageName(), String ("PanelImage_3"));
        // Entering the picture also sets the location flag that the file had left false.
        EXPECT_TRUE (third->XisBackgroundImageInSystem());
        EXPECT_EQ (config.XgetMemoryBlockArray()[0].toString(), String ("ONE"));
        EXPECT_EQ (config.XgetMemoryBlockArray()[1].toString(), String ("TWO"));
        EXPECT_EQ (config.XgetMemoryBlockArray()[2].toString(), String ("abc"));
        EXPECT_EQ (status, KorvelResultStatusOK);
        EXPECT_TRUE (message.isEmpty());
    }

    // Three pages with nothing usable: bytes that belong to an earlier name, no background at all,
    // and bytes without a name. Each call still succeeds, the list stays empty, and the outdated
    // page keeps the name it was given.
    TEST_F (XPageFixture, AnOutdatedOrMissingBackgroundAddsNothing)
    {
        auto outdated = xmakePage<XTaldorControlPanelContainer>();
        xgiveBackground (*outdated, "old.png", "OLD");
        xset (*outdated, 155, "new.png");
        auto bare = xmakePage();
        auto dataWithoutName = xmakePage();
        const auto element = xpageElement (" BG_IMAGE_DATA=\"3.gI1X\"");
        ASSERT_TRUE (dataWithoutName->XloadXML (element.get()));

        XCabrelonPanelImageConfig config;
        KorvelResultStatus status = KorvelResultStatusOK;
        String message;
        // The cast is needed because the elements of a braced list in a range loop must have one
        // type, and the first page is held as its derived class.
        for (auto* page : { static_cast<XControlPanelContainer*> (outdated.get()), bare.get(), dataWithoutName.get() })
            EXPECT_TRUE (page->XgenerateImageList (config, status, message));
        EXPECT_EQ (config.XgetNumberOfImages(), 0);
        EXPECT_EQ (outdated->XgetBackgroundImageName(), String ("new.png"));
    }

    // The background goes in first, then the children by position, with the label in between
    // passed over. The image element without bytes gets no number and turns the status into a
    // warning.
    TEST_F (XPageFixture, ImageElementsAndPageButtonsEnterTheirPicturesInChildOrder)
    {
        auto page = xmakePage();
        xgiveBackground (*page, "bg.png", "BG");
        auto* image = dynamic_cast<XDrawingImageComponent*> (XBaseObject::XcreateObject (112101, page.get(), nullptr));
        auto* button = dynamic_cast<XDrawingPageButtonComponent*> (XBaseObject::XcreateObject (112016, page.get(), nullptr));
        auto* empty = dynamic_cast<XDrawingImageComponent*> (XBaseObject::XcreateObject (112101, page.get(), nullptr));
        // The three casts are checked together before any of the pointers is used.
        ASSERT_TRUE (image != nullptr && button != nullptr && empty != nullptr);
        image->XsetImageName ("pic.png");
        *image->XgetImageDataPtr() = MemoryBlock ("PIC", 3);
        button->XsetImageName ("btn.png");
        *button->XgetImageDataPtr() = MemoryBlock ("BTN", 3);
        // Has a name but no bytes, the combination that is to be reported.
        empty->XsetImageName ("none.png");
        page->XaddChild (image);
        page->XaddChild (XBaseObject::XcreateObject (C_labelID, page.get(), nullptr));
        page->XaddChild (button);
        page->XaddChild (empty);

        XCabrelonPanelImageConfig config;
        KorvelResultStatus status = KorvelResultStatusOK;
        String message;
        // True although the status ends as a warning: a missing picture does not fail the list.
        EXPECT_TRUE (page->XgenerateImageList (config, status, message));

        ASSERT_EQ (config.XgetNumberOfImages(), 3);
        EXPECT_EQ (page->XgetBackgroundImageName(), String ("PanelImage_1"));
        EXPECT_EQ (image->XgetImageName(), String ("PanelImage_2"));
        EXPECT_EQ (button->XgetImageName(), String ("PanelImage_3"));
        EXPECT_EQ (config.XgetMemoryBlockArray()[1].toString(), String ("PIC"));
        EXPECT_EQ (config.XgetMemoryBlockArray()[2].toString(), String ("BTN"));
        // A picture without bytes is reported and the walk goes on.
        EXPECT_EQ (status, KorvelResultStatusWarning);
        EXPECT_TRUE (message.contains ("Empty Image detected. Image name:none.png")) << message;
    }

    // Runs the list twice on one page. The first run has a single button that works; for the
    // second a failing button and one after it are added, to show where the walk stops.
    TEST_F (XPageFixture, ButtonsEnterTheirPicturesAfterTheBackgroundAndTheFirstFailureEndsTheWalk)
    {
        StringArray journal;
        auto page = xmakePage();
        xgiveBackground (*page, "bg.png", "BG");
        auto* one = new XFakeButton (journal, "one", false);
        // The last argument decides whether the button's part in the image list fails.
        auto* failing = new XFakeButton (journal, "failing", true);
        auto* never = new XFakeButton (journal, "never", false);
        page->XaddChild (one);
        // A control that is no button leaves no entry in the journal, and so shows that the walk
        // asks buttons alone for pictures.
        page->XaddChild (new XFakeControl (journal, "plain"));
        page->XaddChild (XBaseObject::XcreateObject (C_labelID, page.get(), nullptr));

        XCabrelonPanelImageConfig config;
        KorvelResultStatus status = KorvelResultStatusOK;
        String message;
        EXPECT_TRUE (page->XgenerateImageList (config, status, message));
        EXPECT_EQ (page->XgetBackgroundImageName(), String ("PanelImage_1"));
        EXPECT_EQ (one->pictureName, String ("PanelImage_2"));
        EXPECT_EQ (journal, StringArray ("one:images"));

        page->XaddChild (failing);
        page->XaddChild (never);
        // Removes the entry of the first run, as the working button is asked again in the second.
        journal.clear();
        EXPECT_FALSE (page->XgenerateImageList (config, status, message));
        // The failing button is still called, but nothing after it, and the page passes on the
        // false result together with the status and message the button left.
        EXPECT_EQ (journal.joinIntoString (","), String ("one:images,failing:images"));
        EXPECT_EQ (status, KorvelResultStatusError);
        EXPECT_EQ (message, String ("a button's picture was not entered"));
        // The button behind the failing one keeps its empty name, so the walk ended before it and
        // did not just leave its result out of the journal.
        EXPECT_TRUE (never->pictureName.isEmpty());
    }
}
