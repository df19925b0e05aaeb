/*
 * Checks how containers are built from KORVEL XML and written back. The tests build their text
 * from a full document or from small fragments, and most pass it to xloadRoot, which parses it,
 * asks the factory for the object and loads it; they then look at children, IDs, display orders,
 * editing attributes or the saved text. Round-trip tests send written text down the same path
 * again, so that reader and writer are held against each other. Where log lines are counted, the
 * XLogCapture has to exist before the load that writes them.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XDisplayOrder.h"
#include "KorvelID/XLogCapture.h"
#include "XModelTestClasses.h"

using namespace XModelTest;

namespace
{
    // A document with a nested page, every kind of component attribute and editing attributes
    // on both containers, exactly as the writers lay it out.
    const char* const C_nestedDocument =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
        "<KORVEL>\n"
        "  <KORVEL_HEADER XML_TYPE=\"4\" XML_CONSOLE_APP=\"TaldorConsole\" XML_APP_VERSION=\"4.6.0\" XML_OEM_ID=\"0\"></KORVEL_HEADER>\n"
        "<DOCUMENT DEF_ID=\"6100020\" WIDTH=\"800\" HEIGHT=\"600\" COMP_COLOR=\"white\" BORDER_COLOR=\"black\" TEXT_COLOR=\"navy\""
        " CONTAINER_WIDTH=\"1400\" CONTAINER_HEIGHT=\"1200\" NAME=\"Plan &amp; Section\" DOC_TITLE=\"Hall &quot;A&quot;\""
        " DOC_DATE=\"2024-05-01\">\n"
        "<PAGE DEF_ID=\"6100010\" COMP_ID=\"2\" DISPLAY_ORDER=\"1\" X=\"100\" Y=\"100\" WIDTH=\"1000\" HEIGHT=\"900\""
        " COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\" CONTAINER_WIDTH=\"800\" CONTAINER_HEIGHT=\"480\""
        " NAME=\"Main\">\n"
        "<COMPONENT DEF_ID=\"6100001\" COMP_ID=\"1\" DISPLAY_ORDER=\"0\" X=\"10\" Y=\"20\" WIDTH=\"100\" HEIGHT=\"50\""
        " COMP_COLOR=\"red\" BORDER_COLOR=\"black\" TEXT_COLOR=\"white\" NAME=\"Dial\">\n"
        "</COMPONENT>\n"
        "<COMPONENT DEF_ID=\"6100001\" COMP_ID=\"3\" DISPLAY_ORDER=\"1\" NON_EDITABLE=\"TRUE\""
        " O_MODEL=\"A&amp;B &lt;x&gt; &quot;q&quot; &apos;s&apos;\" O_MANUFACTURER=\"Korvel\" X=\"120\" Y=\"20\" WIDTH=\"100\""
        " HEIGHT=\"50\" COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\" F_SIZE=\"18\" NAME=\"Dial-1\">\n"
        "</COMPONENT>\n"
        "<COMPONENT DEF_ID=\"6100002\" COMP_ID=\"4\" DISPLAY_ORDER=\"2\" X=\"230\" Y=\"20\" WIDTH=\"60\" HEIGHT=\"60\""
        " COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\" DYN_MAX_OFFSET=\"2\" DYN_INPUT_MAX=\"TRUE\""
        " DYN_INPUT_LABEL=\"TRUE\" HAS_DYN_NAME=\"TRUE\" PER_INPUT=\"TRUE\" CHANNEL_DIRECTION=\"Vertical\" MULTI_X_OFFSET=\"5\""
        " MULTI_Y_OFFSET=\"-3\" DYN_NAME_0=\"Off\" DYN_NAME_3=\"Mic &lt;1&gt;\" DYN_NAME_256=\"Last\">\n"
        "</COMPONENT>\n"
        "<EDIT_ATTR DEF_ID=\"231001\" X=\"40\" Y=\"30\" WIDTH=\"640\" HEIGHT=\"480\">\n"
        "</EDIT_ATTR>\n"
        "</PAGE>\n"
        "<COMPONENT DEF_ID=\"6100001\" COMP_ID=\"1\" DISPLAY_ORDER=\"0\" X=\"900\" Y=\"800\" WIDTH=\"100\" HEIGHT=\"100\""
        " COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\" NAME=\"Caption\">\n"
        "</COMPONENT>\n"
        "<PAGE DEF_ID=\"6100010\" COMP_ID=\"5\" DISPLAY_ORDER=\"2\" COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\""
        " TEXT_COLOR=\"white\" CONTAINER_WIDTH=\"0\" CONTAINER_HEIGHT=\"0\" NAME=\"Empty\">\n"
        "</PAGE>\n"
        "<EDIT_ATTR DEF_ID=\"231001\" X=\"120\" Y=\"80\" WIDTH=\"400\" HEIGHT=\"300\" SCALE=\"0.75\">\n"
        "</EDIT_ATTR>\n"
        "</DOCUMENT></KORVEL>";

    // Loads the root's first element of the given tag through the factory.
    std::unique_ptr<XBaseObject> xloadRoot (const String& text, const char* tag, bool* loaded = nullptr)
    {
        // The element found below belongs to the tree that root owns, so the load has to finish
        // before this function returns and root is released.
        String error;
        auto root = XXMLReader::XparseText (text, error);
        auto* element = root != nullptr ? root->getChildByName (tag) : nullptr;
        // On this early return *loaded keeps the value the caller gave it. The unknown ID test
        // therefore starts with true, so that a text that does not parse cannot pass for a refused
        // load.
        if (element == nullptr)
            return nullptr;

        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (XBaseObject::XgetXMLObjectType (element), nullptr, nullptr));
        const bool ok = object != nullptr && object->XloadXML (element);
        if (loaded != nullptr)
            *loaded = ok;
        // The object is handed over even when its load failed, because the unknown ID test counts
        // the children that were read before the failure.
        return object;
    }

    // Writes to a real file since the writers take a FileOutputStream, then reads the bytes back.
    // A failed write leaves the block empty, which cannot equal a source text, so the comparison
    // in the caller reports it.
    MemoryBlock xsaveDocument (XBaseObject& document)
    {
        const File target = File::getSpecialLocation (File::tempDirectory).getChildFile ("XContainerXMLTest.xml");
        MemoryBlock bytes;
        if (XXMLUtility::XwriteXMLFile (target, KorvelXMLTypeGeneral,
                                        [&document] (FileOutputStream& stream) { return document.XupdateXML (&stream, false, false, false); }))
            target.loadFileAsData (bytes);
        target.deleteFile();
        return bytes;
    }

    // Gives a parsable text with one page under the KORVEL root, the shape xloadRoot searches. The
    // attributes argument replaces the default canvas size as a whole, so an empty one leaves a
    // page with nothing but its DEF_ID.
    String xpage (const String& children, const String& attributes = "CONTAINER_WIDTH=\"800\" CONTAINER_HEIGHT=\"480\"")
    {
        return "<KORVEL><PAGE DEF_ID=\"6100011\" " + attributes + ">" + children + "</PAGE></KORVEL>";
    }

    // The element has neither COMP_ID nor DISPLAY_ORDER, so the container has to choose both; the
    // first such child gets component ID 1. The name goes into the text as it is and must need no
    // XML escaping.
    String xleaf (int id, const String& name)
    {
        return "<COMPONENT DEF_ID=\"" + String (id) + "\" NAME=\"" + name + "\"/>";
    }
}

class XContainerXMLTest : public XModelFixture {};

// Any attribute that moves, changes its escaping or is wrongly left out breaks the comparison. The
// source holds the awkward values on purpose: a negative offset, DYN_NAME entries 0, 3 and 256
// with gaps between them, all five XML entities in O_MODEL, and a page without position whose
// canvas of 0 by 0 must still be written.
TEST_F (XContainerXMLTest, NestedDocumentLoadedThroughTheFactorySavesByteForByte)
{
    bool loaded = false;
    XLogCapture log;
    auto document = xloadRoot (C_nestedDocument, "DOCUMENT", &loaded);
    ASSERT_TRUE (loaded);
    EXPECT_TRUE (log.XgetText().isEmpty()) << log.XgetText();

    const MemoryBlock saved = xsaveDocument (*document);
    // strlen leaves out the terminating zero, which the saved file does not contain either.
    const MemoryBlock source (C_nestedDocument, strlen (C_nestedDocument));
    EXPECT_EQ (saved, source) << saved.toString();

    // Loading records nothing to undo, at any level.
    auto* page = dynamic_cast<XTestPage*> (dynamic_cast<XBaseContainer*> (document.get())->XgetChildComponent (2));
    // The 2 asked for above is the COMP_ID of the page Main. That page is the first element of the
    // document, so the lookup goes by component ID and not by position.
    ASSERT_NE (page, nullptr);
    EXPECT_TRUE (page->XisUndoBufferEmpty());
    EXPECT_TRUE (dynamic_cast<XUndoableContainer*> (document.get())->XisUndoBufferEmpty());
    // 640 comes from the EDIT_ATTR inside the page; the one of the document has a width of 400, so
    // attributes given to the wrong level would show here.
    EXPECT_EQ (page->XgetEditingAttributes()->width, 640);
}

// The stored 5 by 5 must not survive the load. Page Main reaches 1100 by 1000 (100 + 1000 and 100
// + 900), farther than Caption with 1000 by 900, and the fitted canvas is 1400 by 1200, the size
// the unchanged document stores.
TEST_F (XContainerXMLTest, DocumentCanvasIsRefittedToTheLoadedChildren)
{
    // Only the document element has the size 1400 by 1200, so the replacement leaves the canvases
    // of both pages as they are.
    const String text = String (C_nestedDocument).replace ("CONTAINER_WIDTH=\"1400\" CONTAINER_HEIGHT=\"1200\"",
                                                           "CONTAINER_WIDTH=\"5\" CONTAINER_HEIGHT=\"5\"");
    auto document = xloadRoot (text, "DOCUMENT");
    auto* container = dynamic_cast<XBaseContainer*> (document.get());
    ASSERT_NE (container, nullptr);
    EXPECT_EQ (container->XgetContainerWidth(), 1400);
    EXPECT_EQ (container->XgetContainerHeight(), 1200);
}

// Three elements go in and one child comes out. The lower-case tag is not a child tag because case
// counts, and the COMPONENT without DEF_ID is skipped with a log line. Neither makes the load
// fail.
TEST_F (XContainerXMLTest, OnlyAllowedTagsWithAnObjectIdBecomeChildren)
{
    XLogCapture log;
    bool loaded = false;
    auto page = xloadRoot (xpage ("<component DEF_ID=\"6100001\"/><COMPONENT NAME=\"NoID\"/>" + xleaf (C_leafID, "Kept")), "PAGE", &loaded);
    EXPECT_TRUE (loaded);
    auto* container = dynamic_cast<XBaseContainer*> (page.get());
    ASSERT_EQ (container->XgetNumberOfChild(), 1);
    EXPECT_EQ (container->XgetChildComponentName (1), String ("Kept"));
    // The element of a child tag that names no object is not dropped without a word.
    EXPECT_EQ (log.XcountErrorLines ("XBaseContainer->XloadContainerXML: Skipping element COMPONENT in PAGE, which names no object ID"), 1)
        << log.XgetText();
    // One error line in total means that the lower-case tag was passed over silently.
    EXPECT_EQ (log.XcountAllLines (XLogLevelError), 1) << log.XgetText();
}

TEST_F (XContainerXMLTest, AnUnknownObjectIdEndsTheLoadWithTheFactoryLines)
{
    // The field unknown tells the two log patterns apart: 37 gives the unknown line and then the
    // not implemented line, while 220016 and 610000 give only the second.
    struct Case { int defID; bool unknown; };
    for (const Case c : { Case { 37, true }, Case { 220016, false }, Case { 610000, false } })
    {
        XLogCapture log;
        bool loaded = true;
        // The bad element has a good one on each side and editing attributes behind it. Only
        // Before may remain, which shows that the load stops at the failure and neither undoes
        // what it has read nor goes on with the rest.
        const String children = xleaf (C_leafID, "Before") + xleaf (c.defID, "Bad") + xleaf (C_leafID, "After")
                              + "<EDIT_ATTR DEF_ID=\"231001\" X=\"5\"/>";
        auto page = xloadRoot (xpage (children), "PAGE", &loaded);

        EXPECT_FALSE (loaded);
        auto* container = dynamic_cast<XBaseContainer*> (page.get());
        ASSERT_EQ (container->XgetNumberOfChild(), 1);
        EXPECT_EQ (container->XgetChildComponentName (1), String ("Before"));
        EXPECT_EQ (container->XgetEditingAttributes(), nullptr);
        EXPECT_EQ (log.XcountErrorLines ("XBaseObject->XcreateObject: Unknown object ID " + String (c.defID)), c.unknown ? 1 : 0);
        EXPECT_EQ (log.XcountErrorLines ("XBaseObject->XcreateObject: Not Yet Implemented object ID " + String (c.defID)), 1);
    }
}

TEST_F (XContainerXMLTest, DanteNamesSelectTheirOwnObjectIds)
{
    // defID and defName are what the element carries, made is the ID the factory should be asked
    // for. 70016 with the receiver name becomes 70020, while with OTHER it stays 70016.
    struct Case { int defID; const char* defName; int made; };
    const Case cases[] = {
        { 70016, "SYSTEM_DANTE_IO_RECEIVER", 70020 }, { 70015, "SYSTEM_DANTE_IO_TRANSMITTER", 70019 },
        { 70016, "OTHER", 70016 }, { 70015, "", 70015 },
    };

    for (const auto& c : cases)
    {
        // The selected ID is the one asked of the factory: a class that is not built yet is logged
        // under it, and the ID of the element is not asked for.
        const bool built = std::unique_ptr<XBaseObject> (XBaseObject::XcreateObject (c.made, nullptr, nullptr)) != nullptr;
        // The capture begins after the probe above, which may log the same not implemented line
        // itself and would make the count 2 instead of 1.
        XLogCapture log;
        auto page = xloadRoot (xpage ("<COMPONENT DEF_ID=\"" + String (c.defID) + "\" DEF_NAME=\"" + c.defName + "\"/>"), "PAGE");
        const String unbuilt ("XBaseObject->XcreateObject: Not Yet Implemented object ID ");
        EXPECT_EQ (log.XcountErrorLines (unbuilt + String (c.made)), built ? 0 : 1) << c.defName;
        // When the name selects no other ID, both numbers are the same, and this check would
        // contradict the one before it for a class that is not built.
        if (c.made != c.defID)
            EXPECT_EQ (log.XcountErrorLines (unbuilt + String (c.defID)), 0) << c.defName;
    }
}

TEST_F (XContainerXMLTest, ContainerAttributesDefaultToZeroAndAreAlwaysWritten)
{
    // The second empty argument removes the default 800 by 480 of xpage, so the zeros below come
    // from missing attributes.
    auto page = xloadRoot (xpage ({}, {}), "PAGE");
    auto* container = dynamic_cast<XBaseContainer*> (page.get());
    EXPECT_EQ (container->XgetContainerWidth(), 0);
    EXPECT_EQ (container->XgetContainerHeight(), 0);

    container->XsetContainerSize (800, 480);
    EXPECT_TRUE (xwriteAttributes (*page).contains (" CONTAINER_WIDTH=\"800\" CONTAINER_HEIGHT=\"480\""));
}

// A container holds one set of editing attributes, so the second element takes the place of the
// first instead of being added. X goes from 1 to 2, and the scale is the one only the second
// element has.
TEST_F (XContainerXMLTest, TheLastOfSeveralEditingAttributesStays)
{
    auto page = xloadRoot (xpage ("<EDIT_ATTR DEF_ID=\"231001\" X=\"1\"/><EDIT_ATTR DEF_ID=\"231001\" X=\"2\" SCALE=\"0.5\"/>"), "PAGE");
    auto* attributes = dynamic_cast<XBaseContainer*> (page.get())->XgetEditingAttributes();
    ASSERT_NE (attributes, nullptr);
    EXPECT_EQ (attributes->x, 2);
    EXPECT_EQ (attributes->scale, 0.5);
}

TEST_F (XContainerXMLTest, ChildrenKeepArrayOrderAndDisplayOrdersThroughASave)
{
    // File order A, B, C and display orders 2, 0, 1 differ on purpose. A writer that sorted by
    // display order would put out B, C, A and fail the last check.
    const String children = "<COMPONENT DEF_ID=\"6100001\" DISPLAY_ORDER=\"2\" NAME=\"A\"/>"
                            "<COMPONENT DEF_ID=\"6100001\" DISPLAY_ORDER=\"0\" NAME=\"B\"/>"
                            "<COMPONENT DEF_ID=\"6100001\" DISPLAY_ORDER=\"1\" NAME=\"C\"/>";
    auto page = xloadRoot (xpage (children), "PAGE");
    const String first = xwriteToText (*page);

    // The written text is only the page element, and xloadRoot looks for a child of the root, so
    // the KORVEL root has to be put around it again.
    auto reloaded = xloadRoot ("<KORVEL>" + first + "</KORVEL>", "PAGE");
    EXPECT_EQ (xwriteToText (*reloaded), first);

    auto* container = dynamic_cast<XBaseContainer*> (reloaded.get());
    StringArray orders;
    for (auto* child : container->XgetAllChildrenArray())
        orders.add (dynamic_cast<XNamedComponent*> (child)->XgetComponentName() + String (child->XgetDisplayOrder()));
    EXPECT_EQ (orders, StringArray ({ "A2", "B0", "C1" }));
}

// A display order in a file stays inside the int range however many digits it has, and a child
// without one that follows the highest order is walked after it, not wrapped to the front.
TEST_F (XContainerXMLTest, DisplayOrdersAtTheEdgeOfTheRangeNeverWrap)
{
    // The order A keeps, and the order B, which has none, is given after it. A negative order
    // (however far past the range) stands for none: the container hands A the first one.
    struct Case { const char* stored; int read; int next; };
    constexpr int top = std::numeric_limits<int>::max();
    // Numbers past the top are clamped to it, and B then shares the top value because there is no
    // higher one; with 2147483646 there is still room, and B gets 2147483647. Text is read as far
    // as it is a number: a leading blank is skipped, 7x gives 7, and x gives 0.
    const Case cases[] = {
        { "2147483647", top, top },
        { "2147483648", top, top },
        { "99999999999999999999999", top, top },
        { "2147483646", top - 1, top },
        { "-2147483648", 0, 1 },
        { "-2147483649", 0, 1 },
        { "-99999999999999999999999", 0, 1 },
        { " 12", 12, 13 },
        { "7x", 7, 8 },
        { "x", 0, 1 },
    };

    for (const auto& c : cases)
    {
        const String children = "<COMPONENT DEF_ID=\"6100001\" DISPLAY_ORDER=\"" + String (c.stored) + "\" NAME=\"A\"/>"
                                "<COMPONENT DEF_ID=\"6100001\" NAME=\"B\"/>";
        auto page = xloadRoot (xpage (children), "PAGE");
        auto* container = dynamic_cast<XBaseContainer*> (page.get());
        ASSERT_NE (container, nullptr) << c.stored;
        ASSERT_EQ (container->XgetNumberOfChild(), 2) << c.stored;

        // Array positions follow the file, so index 0 is A and index 1 is B whatever their display
        // orders are.
        auto* a = container->XgetAllChildrenArray()[0];
        auto* b = container->XgetAllChildrenArray()[1];
        EXPECT_EQ (a->XgetDisplayOrder(), c.read) << c.stored;
        EXPECT_EQ (b->XgetDisplayOrder(), c.next) << c.stored;
        // In the rows where both orders are the top value, this also checks that a tie keeps the
        // array order.
        EXPECT_EQ (XDisplayOrder::XgetChildrenInDisplayOrder (*container), Array<XBaseObject*> ({ a, b })) << c.stored;
    }
}

// Loading into a filled page adds children and does not replace them. The first copy keeps ID 4
// and the name Dial; the second finds both taken and becomes ID 5 with the name Dial-1.
TEST_F (XContainerXMLTest, LoadingTheSameElementTwiceGivesTheCopiesFreshIds)
{
    String error;
    auto root = XXMLReader::XparseText (xpage ("<COMPONENT DEF_ID=\"6100001\" COMP_ID=\"4\" NAME=\"Dial\"/>"), error);
    auto* element = root->getChildByName ("PAGE");
    auto page = xmake<XTestPage> (C_pageID);

    XLogCapture log;
    ASSERT_TRUE (page->XloadXML (element));
    ASSERT_TRUE (page->XloadXML (element));
    EXPECT_EQ (page->XgetNumberOfChild(), 2);
    EXPECT_EQ (log.XcountErrorLines ("XBaseContainer::XaddChild: duplicate child compID 4, given new compID :5"), 1);
    EXPECT_EQ (page->XgetChildComponentName (5), String ("Dial-1"));
}

// 65539 is 65536 + 3, so cut down to 16 bits it would collide with A. It must count as no usable
// ID, and B gets 4, the next one after 3.
TEST_F (XContainerXMLTest, OutOfRangeComponentIdsFromAFileGetFreshIds)
{
    XLogCapture log;
    auto page = xloadRoot (xpage ("<COMPONENT DEF_ID=\"6100001\" COMP_ID=\"3\" NAME=\"A\"/>"
                                  "<COMPONENT DEF_ID=\"6100001\" COMP_ID=\"65539\" NAME=\"B\"/>"), "PAGE");
    auto* container = dynamic_cast<XBaseContainer*> (page.get());
    ASSERT_EQ (container->XgetNumberOfChild(), 2);
    EXPECT_EQ (container->XgetAllChildrenArray()[1]->XgetComponentID(), 4);   // not 3, which wrapping would give
    EXPECT_EQ (container->XgetChildComponentName (3), String ("A"));
}

TEST_F (XContainerXMLTest, AFailedWriteStopsTheContainerWriter)
{
    auto page = xloadRoot (xpage (xleaf (C_leafID, "A") + xleaf (C_leafID, "B")), "PAGE");
    // A first run with a stream that refuses nothing counts how many writes the page needs.
    const int pieces = [&page]
    {
        const File file = File::createTempFile ("count");
        // The allowance has to be larger than the number of writes, otherwise the count would end
        // at the first refusal.
        XFailingStream stream (file, 100000);
        page->XupdateXML (&stream, false, false, false);
        const int attempts = stream.attempts;
        file.deleteFile();
        return attempts;
    }();

    // Each possible write is refused once. The loop ends before pieces, because with that many
    // allowed writes the save would succeed.
    for (int allowed = 0; allowed < pieces; ++allowed)
    {
        const File file = File::createTempFile ("fail");
        {
            // The inner block ends the stream before its file is deleted.
            XFailingStream stream (file, allowed);
            EXPECT_FALSE (page->XupdateXML (&stream, false, false, false)) << allowed;
            EXPECT_EQ (stream.attempts, allowed + 1) << allowed;   // nothing is tried after the refused write
        }
        file.deleteFile();
    }
}

TEST_F (XContainerXMLTest, AChildElementThatIsNoComponentIsSkippedAndTheEditingAttributesSurviveASave)
{
    // Editing attributes named under a child tag were once made a child, written back as EDIT_ATTR
    // and read as the container's own attributes by the next load.
    // IO points and wires are components too, but belong inside one: a page that took them
    // would write them without an element and its file would no longer read.
    const String stray = "<COMPONENT DEF_ID=\"231000\" X=\"999\" WIDTH=\"7\"/><COMPONENT DEF_ID=\"80000\" IO=\"1\"/>"
                         "<COMPONENT DEF_ID=\"90000\" DSTID=\"1\"/>";
    // In the expected values -1 stands for a container without editing attributes. The stray
    // element has X 999 and WIDTH 7, so attributes taken from it could not be mistaken for either
    // case.
    const struct { const char* name; String own; int x; int width; } cases[] = {
        { "without own attributes", {}, -1, -1 },
        { "with own attributes", "<EDIT_ATTR DEF_ID=\"231001\" X=\"5\" WIDTH=\"640\"/>", 5, 640 },
    };

    for (const auto& c : cases)
    {
        XLogCapture log;
        bool loaded = false;
        auto page = xloadRoot (xpage (stray + xleaf (C_leafID, "Kept") + c.own), "PAGE", &loaded);
        ASSERT_TRUE (loaded) << c.name;

        // The second load is the one that would turn a wrongly saved child into editing
        // attributes, so the same checks run on both pages.
        auto reloaded = xloadRoot ("<KORVEL>" + xwriteToText (*page) + "</KORVEL>", "PAGE", &loaded);
        ASSERT_TRUE (loaded) << c.name;

        for (auto* object : { page.get(), reloaded.get() })
        {
            auto* container = dynamic_cast<XBaseContainer*> (object);
            ASSERT_EQ (container->XgetNumberOfChild(), 1) << c.name;
            // Kept has component ID 1 although three stray elements stand before it, so a skipped
            // element uses up no ID.
            EXPECT_EQ (container->XgetChildComponentName (1), String ("Kept")) << c.name;

            const auto* attributes = container->XgetEditingAttributes();
            EXPECT_EQ (attributes != nullptr ? attributes->x : -1, c.x) << c.name;
            EXPECT_EQ (attributes != nullptr ? attributes->width : -1, c.width) << c.name;
        }
    }
}
