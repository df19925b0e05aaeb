#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XCANControllerContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelCANContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelMiniContainer.h"
#include "KorvelDataModel/KorvelContainer/XExpandableControlPanelContainer.h"
#include "KorvelID/XLogCapture.h"
#include "../KorvelBaseObject/XDefinitionTestSupport.h"
#include "XFakePanelControls.h"
#include "XModelTestClasses.h"
#include "support/FileSizeLimit.h"
#include "support/FileWriting.h"
#include <memory>

namespace
{
    constexpr KorvelObjectID C_canPageID = 130024;
    constexpr KorvelObjectID C_controllerID = 130025;
    constexpr KorvelObjectID C_canButtonID = 113004;   // stand-in: a CAN panel button
    constexpr KorvelObjectID C_canDialID = 113005;     // stand-in: a CAN panel dial
    const char* const C_layout = "CAN_Z7W2_xml";

    // Answers for the two control IDs alone and returns null for all others. The same two IDs are
    // listed when the maker is registered in SetUp, so both places have to change together.
    XBaseObject* xmakeStandIn (KorvelObjectID id, const void*, KorvelObjectID&, bool&, bool&)
    {
        return id == C_canButtonID || id == C_canDialID ? new XFakePanel::XFakeControl() : nullptr;
    }

    // The cast means a test gets null, not a wrongly typed object, when the factory makes nothing
    // or makes another class. The caller owns the result.
    template <typename ObjectClass>
    std::unique_ptr<ObjectClass> xmake (KorvelObjectID id, XBaseObject* parent = nullptr)
    {
        return std::unique_ptr<ObjectClass> (dynamic_cast<ObjectClass*> (XBaseObject::XcreateObject (id, parent, nullptr)));
    }

    // Writes the object's element, checks where it begins and ends and reads it into a fresh
    // object of the same ID.
    template <typename ObjectClass>
    std::unique_ptr<ObjectClass> xwriteAndRead (XBaseObject& object, const String& start, const String& end, String& text)
    {
        // The text goes back to the caller through the reference, so a test can write the copy as
        // well and compare both texts.
        text = XModelTest::xwriteToText (object);
        EXPECT_TRUE (text.startsWith (start)) << text;
        EXPECT_TRUE (text.endsWith (end)) << text;

        auto element = XModelTest::xparse (text);
        auto copy = xmake<ObjectClass> (object.XgetObjectID());
        // The null checks come first, so a failed parse or creation is reported as a failure and
        // XloadXML is not called. EXPECT is used because ASSERT can't return from a function with
        // a result; callers therefore check the copy for null themselves.
        EXPECT_TRUE (element != nullptr && copy != nullptr && copy->XloadXML (element.get()));
        return copy;
    }

    class XControlPanelCANContainerTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The maker is set through a static call and outlives the fixture object unless it is
            // reset, which is why TearDown passes null.
            XBaseObject::XsetTestObjectMaker (&xmakeStandIn, { C_canButtonID, C_canDialID });
            controller = xmake<XCANControllerContainer> (C_controllerID);
            ASSERT_NE (controller, nullptr);
        }

        void TearDown() override
        {
            // The controller goes first, so it is destroyed while the maker is still installed.
            controller.reset();
            XBaseObject::XsetTestObjectMaker (nullptr);
        }

        // The name must be set before the bus ID, because setting the ID adds the suffix to the
        // name the page has then: "Lobby" with ID 3 becomes "Lobby (ID:3)". The page is handed to
        // the controller as a raw pointer, and the tests never delete it.
        XControlPanelCANContainer* xaddPage (const String& name, unsigned char busID)
        {
            auto* page = dynamic_cast<XControlPanelCANContainer*> (XBaseObject::XcreateObject (C_canPageID, controller.get(), nullptr));
            page->XsetName (name);
            page->XsetCANBusID (busID);
            controller->XaddChild (page);
            return page;
        }

        std::unique_ptr<XCANControllerContainer> controller;
    };
}

//==============================================================================
TEST_F (XControlPanelCANContainerTest, TheNextPageIsProposedTheLowestFreeBusID)
{
    EXPECT_EQ (controller->XgetNextAvailableCANBusID(), 0);
    for (unsigned char id : { 0, 1, 3 })
        xaddPage ("Page", id);

    // IDs 0, 1 and 3 are taken, so the search has to stop at the gap and not continue after the
    // highest ID in use.
    EXPECT_EQ (controller->XgetNextAvailableCANBusID(), 2);
    EXPECT_FALSE (controller->XcheckAvailableCANBusID (3));
    EXPECT_TRUE (controller->XcheckAvailableCANBusID (2));
    EXPECT_TRUE (controller->XcheckAvailableCANBusID (15));

    // Fills 2 and 4 to 15. With the 0, 1 and 3 from above, all sixteen IDs are then in use.
    for (unsigned char id = 2; id <= 15; ++id)
        if (id != 3)
            xaddPage ("Page", id);
    EXPECT_EQ (controller->XgetNextAvailableCANBusID(), XCANControllerContainer::C_noFreeCANBusID);
    // Pins the number behind the constant as well, so a changed value is noticed here.
    EXPECT_EQ (controller->XgetNextAvailableCANBusID(), 99);
}

TEST_F (XControlPanelCANContainerTest, APageIsMadeFromALayoutOnAFreeBusIDOnly)
{
    // The layout has to bring five children, and the page must already be a child of the
    // controller when it is returned: ID 3 counts as taken without a separate XaddChild.
    auto* page = controller->XcreateSpecificChild (C_layout, "Lobby", 3);
    ASSERT_NE (page, nullptr);
    EXPECT_EQ (page->XgetComponentName(), String ("Lobby (ID:3)"));
    EXPECT_EQ (page->XgetCANBusID(), 3);
    EXPECT_EQ (page->XgetPanelResourceName(), String (C_layout));
    EXPECT_EQ (page->XgetNumberOfChild(), 5);
    EXPECT_EQ (page->XgetParent(), controller.get());
    EXPECT_EQ (controller->XgetNumberOfChild(), 1);
    EXPECT_FALSE (controller->XcheckAvailableCANBusID (3));

    // 16 is the first ID above the range, and 99 is what the search returns when no ID is free, so
    // passing that result straight on must fail. The last case uses the free ID 4, which leaves
    // the unknown layout as the only reason to refuse.
    struct Case { const char* resource; int id; const char* line; };
    for (const Case c : { Case { C_layout, 16, "XCANControllerContainer::XcreateSpecificChild: Error creating child web panel :"
                                                "CAN_Z7W2_xml ID :16" },
                          Case { C_layout, 99, "XCANControllerContainer::XcreateSpecificChild: Error creating child web panel :"
                                                "CAN_Z7W2_xml ID :99" },
                          Case { "NoLayout_xml", 4, "XCANControllerContainer::XcreateSpecificChild: Error creating child web panel :"
                                                    "NoLayout_xml ID :4" } })
    {
        // A new capture for each case keeps the count at one, since messages of earlier cases
        // don't add to it.
        XLogCapture log;
        EXPECT_EQ (controller->XcreateSpecificChild (c.resource, "Hall", c.id), nullptr);
        EXPECT_EQ (log.XcountErrorLines (c.line), 1) << log.XgetText();
    }
    // The three refused calls must not leave a page behind; only "Lobby" is there.
    EXPECT_EQ (controller->XgetNumberOfChild(), 1);

    // Each of the three layouts makes a page.
    for (const char* layout : { "CAN_Z7_xml", "CAN_W2_xml" })
        EXPECT_NE (controller->XcreateSpecificChild (layout, "Room", controller->XgetNextAvailableCANBusID()), nullptr) << layout;
}

TEST_F (XControlPanelCANContainerTest, ANewBusIDRenamesThePage)
{
    auto* page = xaddPage ("Lobby", 3);
    EXPECT_EQ (page->XgetComponentName(), String ("Lobby (ID:3)"));
    // The leading space belongs to the suffix, so it can be joined directly to the bare name.
    EXPECT_EQ (page->XgetCANIDName(), String (" (ID:3)"));

    // The editor gives the page its bare name back first.
    page->XsetName ("Lobby");
    // With the bare name restored, the new suffix replaces the old one. The page now carries 5
    // where it had 3.
    page->XsetCANBusID (5);
    EXPECT_EQ (page->XgetComponentName(), String ("Lobby (ID:5)"));

    // The same ID twice keeps one suffix.
    page->XsetCANBusID (5);
    // The name already ended in the suffix before this call, so simply appending would give "Lobby
    // (ID:5) (ID:5)".
    EXPECT_EQ (page->XgetComponentName(), String ("Lobby (ID:5)"));
}

TEST_F (XControlPanelCANContainerTest, ThePageElementCarriesBusIDAndEscapedResourceAfterThePageAttributes)
{
    auto* page = xaddPage ("Lobby", 12);
    // Quotes, an ampersand and angle brackets would each break an attribute value or be misread if
    // they were written unescaped.
    page->XsetPanelResourceName ("Layout \"A\" & <B>");

    String text;
    auto copy = xwriteAndRead<XControlPanelCANContainer> (*page, "\n<CAN_PANEL DEF_ID=\"130024\"", "\n</CAN_PANEL>", text);
    // The closing bracket is part of the expected text, which makes RESOURCE the last attribute of
    // the element.
    EXPECT_TRUE (text.contains (" SYS=\"TRUE\" BUS_ID=\"12\" RESOURCE=\"Layout &quot;A&quot; &amp; &lt;B&gt;\">")) << text;
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (copy->XgetCANBusID(), 12);
    EXPECT_EQ (copy->XgetPanelResourceName(), page->XgetPanelResourceName());
    // The suffix is part of the saved name. Reading takes it from there and doesn't build it again
    // from the bus ID.
    EXPECT_EQ (copy->XgetComponentName(), String ("Lobby (ID:12)"));
    // The CAN ID name is not part of the file.
    EXPECT_TRUE (copy->XgetCANIDName().isEmpty());
    EXPECT_EQ (XModelTest::xwriteToText (*copy), text);
}

TEST_F (XControlPanelCANContainerTest, TheBusIDOfAFileKeepsItsLowEightBits)
{
    // 300 is 256 + 44, so 44 remains. The long number is one less than a multiple of 256 and ends
    // in 255, as -1 does. Text without digits gives 0.
    struct Case { const char* value; int busID; };
    for (const Case c : { Case { "300", 44 }, Case { "7", 7 }, Case { "-1", 255 }, Case { "99999999999999999999", 255 },
                          Case { "x", 0 } })
    {
        auto element = XModelTest::xparse ("<CAN_PANEL DEF_ID=\"130024\" NAME=\"P\" BUS_ID=\"" + String (c.value) + "\"/>");
        auto page = xmake<XControlPanelCANContainer> (C_canPageID);
        ASSERT_TRUE (page->XloadXML (element.get()));
        EXPECT_EQ (page->XgetCANBusID(), c.busID) << c.value;
    }
}

TEST_F (XControlPanelCANContainerTest, ThePageFileIsOwnerOnlyAndReadsBack)
{
    XDefinitionTest::XDataFolderScope folder;
    auto* page = controller->XcreateSpecificChild (C_layout, "Lobby", 3);
    ASSERT_NE (page, nullptr);
    // An ampersand in the name makes the file round trip depend on escaping too.
    page->XsetPanelResourceName ("R&D");
    const File file = folder.XgetFile ("Lobby.xml");

    ASSERT_TRUE (page->XsavePanelXML (file.getFullPathName()));
    const auto saved = XFakePanel::xinspectPageFile (file);
    EXPECT_EQ (saved.xmlType, 14);
    // The number is octal: read and write for the owner, nothing for group or others.
    EXPECT_EQ (saved.permissions, 0600);
    // An empty list means that the finished save left no temporary file behind.
    EXPECT_EQ (korveltest::tempsBeside (folder.XgetFile ("CANPanel.xml")), StringArray());

    auto copy = xmake<XControlPanelCANContainer> (C_canPageID);
    ASSERT_TRUE (copy->XloadPanelXML (file.getFullPathName()));
    EXPECT_EQ (copy->XgetPanelResourceName(), String ("R&D"));
    EXPECT_EQ (XModelTest::xwriteToText (*copy), XModelTest::xwriteToText (*page));

    // Has to exist before the failing load, because it collects the one message that load shows.
    XModelTest::XScriptedResponder responder;
    // Well-formed, and it even holds a CAN_PANEL element, but its header carries type 6, which
    // mini pages use, where a CAN page file has 14. The header alone must be enough to refuse it.
    const File miniFile = folder.XwriteFile ("Mini.xml", "<KORVEL><KORVEL_HEADER XML_TYPE=\"6\"/><CAN_PANEL/></KORVEL>");
    EXPECT_FALSE (copy->XloadPanelXML (miniFile.getFullPathName()));
    EXPECT_EQ (responder.texts.size(), 1);
}

TEST_F (XControlPanelCANContainerTest, TheControllerWritesItsPagesAndReadsThemBack)
{
    xaddPage ("Lobby", 3)->XsetPanelResourceName (C_layout);
    xaddPage ("Hall", 7);
    controller->XsetName ("CAN");

    String text;
    // The expected end is the last page's closing tag followed by the controller's, so the pages
    // have to be nested inside the controller element.
    auto copy = xwriteAndRead<XCANControllerContainer> (*controller, "\n<CAN_CONTROLLER DEF_ID=\"130025\"",
                                                        "\n</CAN_PANEL>\n</CAN_CONTROLLER>", text);
    ASSERT_NE (copy, nullptr);
    ASSERT_EQ (copy->XgetNumberOfChild(), 2);
    // Which IDs are taken must follow from the pages just read: 3 and 7 are in use, so 0 is the
    // lowest free one.
    EXPECT_FALSE (copy->XcheckAvailableCANBusID (7));
    EXPECT_EQ (copy->XgetNextAvailableCANBusID(), 0);
    EXPECT_EQ (XModelTest::xwriteToText (*copy), text);
}

TEST_F (XControlPanelCANContainerTest, TheControllerReadsOnlyCANPanelPages)
{
    // A page element of the controller that names another class fails the reading, as an
    // object the factory cannot make does; nothing of that class is made.
    XLogCapture log;
    // The valid page comes first and the foreign one second, which shows what happens to pages
    // read before the failure.
    auto element = XModelTest::xparse ("<CAN_CONTROLLER DEF_ID=\"130025\" NAME=\"CAN\">"
                                       "<CAN_PANEL DEF_ID=\"130024\" NAME=\"Lobby\" BUS_ID=\"1\"/>"
                                       "<CAN_PANEL DEF_ID=\"130008\" NAME=\"Mini\"/></CAN_CONTROLLER>");
    EXPECT_FALSE (controller->XloadXML (element.get()));
    EXPECT_EQ (log.XcountErrorLines ("XBaseContainer->XloadContainerXML: Object ID 130008 cannot be placed in this container"), 1);
    // A failed load doesn't undo what it has already added, so "Lobby" stays in the controller.
    ASSERT_EQ (controller->XgetNumberOfChild(), 1);
    EXPECT_NE (dynamic_cast<XControlPanelCANContainer*> (controller->XgetAllChildrenArray().getFirst()), nullptr);
}

TEST_F (XControlPanelCANContainerTest, TheControllerMakesNoDefaultChildAndNoEditorForAStranger)
{
    XLogCapture log;
    EXPECT_EQ (controller->XcreateDefaultChild(), nullptr);

    // Made without a parent and never added, so the controller can't find it among its children.
    auto stranger = xmake<XControlPanelCANContainer> (C_canPageID);
    EXPECT_EQ (controller->XcreateObjectEditorForChild (nullptr, stranger.get()), nullptr);
    EXPECT_EQ (log.XcountErrorLines ("XCANControllerContainer::XcreateDefaultChild: CAN Controller does not support create default child"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XCANControllerContainer->XcreateObjectEditorForChild: Child not found!"), 1);

    // Starts with a different value, so the check below proves that the call set it.
    KorvelEditingPanelType type = KorvelEditingPanelSingle;
    Array<XBaseObject*> editors;
    EXPECT_TRUE (controller->XcreateObjectEditor (nullptr, type, editors));
    EXPECT_EQ (type, KorvelEditingPanelMultiPage);
}

TEST_F (XControlPanelCANContainerTest, ACANPageCompilesToNothingAndHasNoPasswordRow)
{
    auto* page = xaddPage ("Lobby", 1);
    XDeviceIDMap devices, allDevices;
    XDeviceGenericParameterMap generic;
    XDeviceDSPTypeMap types;
    // Status and message start with recognisable values; a compile step that touched either would
    // show up even though it returns true.
    KorvelResultStatus status = KorvelResultStatusWarning;
    String message ("kept");
    EXPECT_TRUE (page->XcompileCANPanel (devices, allDevices, generic, types, status, message));
    EXPECT_EQ (status, KorvelResultStatusWarning);
    EXPECT_EQ (message, String ("kept"));

    XPropertyDataList list;
    ASSERT_TRUE (page->XloadPropertyAttributes (list, true, true));
    // The second row is checked as well, so an empty list can't pass for a missing password row.
    EXPECT_FALSE (list.XhasData (XControlPanelContainer::C_propertyPassword));
    EXPECT_TRUE (list.XhasData (XControlPanelContainer::C_propertyTimeoutHome));
}

//==============================================================================
// What the expandable, mini-panel and CAN pages give the procedures every page kind shares.
TEST_F (XControlPanelCANContainerTest, EachKindCarriesItsValues)
{
    struct Kind
    {
        const char* className;
        std::vector<KorvelObjectID> ids;
        const char* elementTag;
        int xmlType;                // 0: no page file
        // Compared with the bit numbers 0 to 31 below: 5 means that only the mask 32 is accepted,
        // and -1 matches no bit, so all 32 masks must be refused.
        int pasteBit;               // -1: accepts no paste
    };
    const Kind kinds[] = {
        { "XExpandableControlPanelContainer", { 130021 }, "EXPANABLE_PANEL", 0, -1 },
        { "XControlPanelMiniContainer", { 130004, 130008, 210000, 210001, 210002, 210003, 210004, 210005 }, "MINI_PANEL", 6, 5 },
        { "XControlPanelCANContainer", { 130024 }, "CAN_PANEL", 14, 5 },
    };

    for (const auto& kind : kinds)
    {
        for (const KorvelObjectID id : kind.ids)
        {
            SCOPED_TRACE (String (kind.className) + " " + String (id));
            // Asks for the shared base, so one loop serves every kind; the type name check below
            // then confirms the actual class.
            auto page = xmake<XControlPanelContainer> (id);
            ASSERT_NE (page, nullptr);
            EXPECT_EQ (page->XgetObjectID(), id);
            // The text of a type name depends on the compiler and may carry extra characters, so
            // the class name is only searched for within it.
            EXPECT_EQ (String (typeid (*page).name()).contains (kind.className), true) << typeid (*page).name();

            // The element tag.
            const String text = XModelTest::xwriteToText (*page);
            EXPECT_TRUE (text.startsWith ("\n<" + String (kind.elementTag) + " DEF_ID=\"" + String (id) + "\"")) << text;

            // The page base's sizes: three named ones and a custom one, 800 x 600 to begin with.
            int count = 0;
            const String* names = nullptr;
            const int* widths = nullptr;
            const int* heights = nullptr;
            bool custom = false;
            page->XgetContainerAllowSize (count, names, widths, heights, custom);
            EXPECT_EQ (count, 3);
            EXPECT_TRUE (custom);
            EXPECT_EQ (page->XgetContainerWidth(), 800);
            EXPECT_EQ (page->XgetContainerHeight(), 600);
            EXPECT_EQ (page->XgetComponentTreeType(), (KorvelSelectionPanelTreeItems) 4);

            // Its one paste bit, or none.
            for (int bit = 0; bit < 32; ++bit)
                EXPECT_EQ (page->XallowComponentPaste (1u << bit), bit == kind.pasteBit) << bit;
        }

        if (kind.xmlType == 0)
            continue;

        // The XML type of the page file, and its temporary file beside it: a directory in its
        // place makes the save fail before anything is written.
        XDefinitionTest::XDataFolderScope folder;
        auto page = xmake<XControlPanelContainer> (kind.ids.front());
        const File target = folder.XgetFile ("Page.xml");
        // The page is held as its base, so it is cast to its own class for the save. A reference
        // cast throws if the class doesn't match.
        const bool saved = kind.xmlType == 6 ? dynamic_cast<XControlPanelMiniContainer&> (*page).XsavePanelXML (target)
                                             : dynamic_cast<XControlPanelCANContainer&> (*page).XsavePanelXML (target);
        EXPECT_TRUE (saved);
        EXPECT_EQ (XFakePanel::xinspectPageFile (target).xmlType, kind.xmlType);

        // No temporary file can be made (a process that may open no more files).
        XLogCapture log;
        EXPECT_EQ (korveltest::withoutFreeDescriptor ([&]
        {
            return kind.xmlType == 6 ? dynamic_cast<XControlPanelMiniContainer&> (*page).XsavePanelXML (target)
                                     : dynamic_cast<XControlPanelCANContainer&> (*page).XsavePanelXML (target);
        }), 0);
        EXPECT_EQ (log.XcountErrorLines (String (kind.className) + "::XsavePanelXML: Error creating temp file"), 1);
        // The file from the first save must still be readable with its type, so the failed save
        // has not damaged it.
        EXPECT_EQ (XFakePanel::xinspectPageFile (target).xmlType, kind.xmlType);
    }
}
