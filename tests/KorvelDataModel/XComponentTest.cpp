/*
 * Exercises model components through their XML form, their property edits and the messages they
 * send, going from the plain component to editing attributes and then to sizable, named and
 * expandable components. Data usually runs from attribute text through XloadXML or an edit into
 * the object and back out through the writer, where it is compared with an exact literal. Several
 * tests feed written text to a second object, so reader and writer check each other. Definitions
 * live in a shared library manager, so a test that adds some holds an XDefinitionScope. Change
 * counts are read only after dispatchPendingMessages, and an XLogCapture has to exist before the
 * call whose log line it counts.
 */
#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XControlDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelID/XBOMData.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XLiteral.h"
#include "XModelTestClasses.h"

using namespace XModelTest;

namespace
{
    // The expected strings and the DEFINITION element below spell this number out as text, so a
    // new value here has to be carried into those literals too.
    constexpr KorvelObjectID C_componentID = 6100500;

    // A component as the factory leaves it: ID set, then initialised.
    std::unique_ptr<XComponent> xmakeComponent (XBaseObject* parent = nullptr)
    {
        auto component = std::make_unique<XComponent>();
        component->XreMapObjectID (C_componentID);
        // The parent is handed over as a raw pointer and stays owned by the caller. Callers
        // therefore declare the parent before the child, so that the child is destroyed first.
        component->xreParentObject (parent);
        component->XobjectInitialize();
        return component;
    }

    // Wraps attribute text in a COMPONENT element and parses it. The text must already be escaped
    // XML. A leading space does no harm, so the result of xwriteAttributes can be passed straight
    // in for a round trip. The parser's error text is dropped here.
    std::unique_ptr<XmlElement> xelement (const String& attributes)
    {
        String error;
        return XXMLReader::XparseText ("<COMPONENT " + attributes + "/>", error);
    }

    // Counts calls and ignores which object was destroyed. An instance must outlive the component
    // it is registered with, because the call comes during that component's destruction.
    class XDestroyedCounter : public XComponentDestroyedListener
    {
    public:
        void XcomponentDestroyedHandler (XBaseObject*) override    { ++count; }
        int count = 0;
    };

    // Registers definitions for the duration of a test.
    struct XDefinitionScope
    {
        // The library manager is one shared instance, so definitions left behind would be found by
        // later tests using the same IDs. Doing this in the destructor also covers a test that
        // leaves early through a failed ASSERT.
        ~XDefinitionScope()    { XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries(); }

        // Registers the definition under the ID that its own XloadXML returns, so the ID attribute
        // in the element decides which components find it. Adding the same ID again replaces the
        // earlier definition. The function is static and cleans nothing up by itself: the calling
        // test needs a live XDefinitionScope. Callers pass a newly allocated object and keep no
        // pointer to it.
        static void Xadd (int libraryType, const String& definitionElement, XObjectDefinition* definition)
        {
            String error;
            auto element = XXMLReader::XparseText (definitionElement, error);
            const unsigned int id = definition->XloadXML (element.get());
            XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (libraryType, id, definition);
        }
    };
}

//==============================================================================
TEST (XComponent, WritesOnlyTheAttributesThatDifferFromTheReaderDefaults)
{
    // Straight after initialisation the component ID and display order still hold the values the
    // reader gives to missing attributes, so DEF_ID stands alone.
    auto component = xmakeComponent();
    EXPECT_EQ (xwriteAttributes (*component), String (" DEF_ID=\"6100500\""));

    component->XsetComponentID (5);
    component->XsetDisplayOrder (2);
    EXPECT_EQ (xwriteAttributes (*component), String (" DEF_ID=\"6100500\" COMP_ID=\"5\" DISPLAY_ORDER=\"2\""));
}

TEST (XComponent, ReadsItsAttributes)
{
    struct Case { const char* attributes; int componentID; int order; bool editable; const char* written; };
    // A missing COMP_ID reads as 0 and a missing DISPLAY_ORDER as -1. An order of 0 is written
    // while -5 is kept in memory but left out of the text, so a negative order does not survive a
    // save. 65535 is the highest ID accepted, and NON_EDITABLE counts only in exact capitals:
    // "true" leaves the component editable.
    const Case cases[] = {
        { "DISPLAY_ORDER=\"-5\"", 0, -5, true, " DEF_ID=\"6100500\"" },
        { "COMP_ID=\"65535\" NON_EDITABLE=\"TRUE\"", 65535, -1, false, " DEF_ID=\"6100500\" COMP_ID=\"65535\" NON_EDITABLE=\"TRUE\"" },
        { "NON_EDITABLE=\"true\"", 0, -1, true, " DEF_ID=\"6100500\"" },
        { "COMP_ID=\"12\" DISPLAY_ORDER=\"0\"", 12, 0, true, " DEF_ID=\"6100500\" COMP_ID=\"12\" DISPLAY_ORDER=\"0\"" },
    };

    for (const auto& c : cases)
    {
        auto component = xmakeComponent();
        auto element = xelement (c.attributes);
        ASSERT_TRUE (component->XloadXML (element.get())) << c.attributes;
        EXPECT_EQ (component->XgetComponentID(), c.componentID) << c.attributes;
        EXPECT_EQ (component->XgetDisplayOrder(), c.order) << c.attributes;
        EXPECT_EQ (component->XisEditable(), c.editable) << c.attributes;
        EXPECT_EQ (xwriteAttributes (*component), String (c.written)) << c.attributes;
    }
}

TEST (XComponent, ComponentIdOutsideTheSixteenBitRangeIsTreatedAsMissing)
{
    // 65536 is the first value above the range, 70000 lies well beyond it and -3 lies below it.
    for (const char* value : { "70000", "65536", "-3" })
    {
        auto component = xmakeComponent();
        // Starting from 9 shows that the load itself resets the ID. On a fresh component, a 0
        // could just be the initial value left untouched.
        component->XsetComponentID (9);
        auto element = xelement ("COMP_ID=\"" + String (value) + "\"");

        XLogCapture log;
        ASSERT_TRUE (component->XloadXML (element.get()));
        EXPECT_EQ (component->XgetComponentID(), 0) << value;   // never wrapped (70000 would be 4464)
        EXPECT_EQ (log.XcountErrorLines ("XComponent::XloadXMLAttribute: COMP_ID out of range, a new ID is given :" + String (value)), 1);
    }
}

TEST (XComponent, OverrideTextsAreEscapedAndReadBackUnchanged)
{
    // Holds the five characters that XML has entities for, plus a literal "&amp;". That last part
    // must be written as "&amp;amp;", otherwise it would read back as a bare ampersand.
    const String text ("A&B <x> \"q\" 's' &amp;");
    auto component = xmakeComponent();
    var value (text);
    ASSERT_TRUE (component->XupdatePropertyAttributes (KorvelPropertyModel, value));

    const String written = xwriteAttributes (*component);
    EXPECT_EQ (written, String (" DEF_ID=\"6100500\" O_MODEL=\"A&amp;B &lt;x&gt; &quot;q&quot; &apos;s&apos; &amp;amp;\""));

    auto reread = xmakeComponent();
    auto element = xelement (written);
    ASSERT_TRUE (reread->XloadXML (element.get()));
    // Comparing the second writing with the first catches a reader that does not unescape, since
    // its text would come out escaped twice.
    EXPECT_EQ (xwriteAttributes (*reread), written);
}

TEST (XComponent, PropertyEditsMarkTheComponentAndItsAncestorsUpToTheFirstModifiedOne)
{
    auto top = xmakeComponent();
    auto middle = xmakeComponent (top.get());
    auto leaf = xmakeComponent (middle.get());
    XChangeCounter leafChanges;
    leaf->addChangeListener (&leafChanges);

    // XupdatePropertyAttributes is given a named var in these tests, not a temporary. Here its
    // value equals the stored one, so the edit reports false, sends nothing and leaves the
    // modified flag alone.
    var same { String() };
    EXPECT_FALSE (leaf->XupdatePropertyAttributes (KorvelPropertyManufacturer, same));   // already empty
    // Change messages are delivered asynchronously. Without this call the count would still be 0
    // whether or not a message had been sent, and the check below would prove nothing.
    leaf->dispatchPendingMessages();
    EXPECT_EQ (leafChanges.count, 0);
    EXPECT_FALSE (leaf->XisModified());

    // Marks only the middle one. The last check on top therefore shows two things:
    // XsetModifiedState does not climb to the parent by itself, and the climb that starts at the
    // leaf ends here.
    middle->XsetModifiedState (true);
    var maker (String ("Korvel"));
    EXPECT_TRUE (leaf->XupdatePropertyAttributes (KorvelPropertyManufacturer, maker));
    leaf->dispatchPendingMessages();
    EXPECT_EQ (leafChanges.count, 1);
    EXPECT_TRUE (leaf->XisModified());
    EXPECT_TRUE (middle->XisModified());
    EXPECT_FALSE (top->XisModified());   // the climb stopped at the modified middle

    // These IDs belong to rows the plain component does not handle, so the edit is refused
    // whatever the value. Name and X are accepted further down, by the named and sizable
    // components.
    var other (5);
    for (auto id : { KorvelPropertyName, KorvelPropertyX, KorvelPropertyDocumentTitle })
        EXPECT_FALSE (leaf->XupdatePropertyAttributes (id, other));
    // The counter is declared after the leaf and so is destroyed before it. Leaving it registered
    // would leave the leaf with a dangling listener pointer.
    leaf->removeChangeListener (&leafChanges);
}

TEST (XComponent, ModifiedStateSendsChangeMessagesOnlyWhileModified)
{
    auto component = xmakeComponent();
    XChangeCounter changes;
    component->addChangeListener (&changes);

    // The return value tells whether the flag changed, which is separate from whether a message
    // goes out. Pending change messages are merged into one, so each step is dispatched before the
    // next; otherwise two announcements could be counted as one.
    EXPECT_TRUE (component->XsetModifiedState (true));
    component->dispatchPendingMessages();
    EXPECT_EQ (changes.count, 1);

    EXPECT_FALSE (component->XsetModifiedState (true));   // unchanged, but still announced
    component->dispatchPendingMessages();
    EXPECT_EQ (changes.count, 2);

    EXPECT_TRUE (component->XsetModifiedState (false));   // clearing is silent
    component->dispatchPendingMessages();
    EXPECT_EQ (changes.count, 2);
    component->removeChangeListener (&changes);
}

TEST (XComponent, TypeRowShowsTheDefinitionDescription)
{
    XDefinitionScope scope;
    XPropertyDataList list;
    auto component = xmakeComponent();
    ASSERT_TRUE (component->XloadPropertyAttributes (list, true, true));
    // With no definition registered under the component's ID the row still exists, with a fixed
    // text in place of the description.
    EXPECT_EQ (list.XgetData (KorvelPropertyType).toString(), String ("Unknown"));
    EXPECT_TRUE (list.XgetPropertyDataObject (KorvelPropertyType).readOnly);

    XDefinitionScope::Xadd (KorvelDefintionLibraryControl, "<DEFINITION ID=\"6100500\" NAME=\"DIAL\" DESC=\"Rotary Dial\"/>",
                            new XObjectDefinition());
    // A new component is made once the definition is in the library; the one created earlier is
    // not asked again. The list is emptied as well, so that the row read below comes from this
    // load.
    auto defined = xmakeComponent();
    list.XclearAll();
    ASSERT_TRUE (defined->XloadPropertyAttributes (list, true, true));
    EXPECT_EQ (list.XgetData (KorvelPropertyType).toString(), String ("Rotary Dial"));
    EXPECT_EQ (defined->XgetObjectDefinitionName(), String ("DIAL"));
}

TEST (XComponent, RequestsWithoutAComponentParentGiveTheirDefaults)
{
    auto component = xmakeComponent();
    String text, message;
    // None of these calls finds a parent to pass the request to. The answers are false, 0 or null,
    // except for the processing step after a label change, which answers true.
    EXPECT_FALSE (component->XpropagateParentCheck3rdPartyControlConfigNameRequest (1, text));
    EXPECT_EQ (component->XpropagateParentCheck3rdPartyControlConfigCountRequest (1), 0);
    EXPECT_FALSE (component->XpropagateParentSet3rdPartyControlConfigRequest (1, 2, 3, text));
    EXPECT_FALSE (component->XpropagateParentRemove3rdPartyControlConfigRequest (1, 2, 3));
    EXPECT_FALSE (component->XpropagateParentCheckConfigIPUsedRequest (text, message));
    EXPECT_FALSE (component->XtriggerConnectivityComponentCheckLabelName (true, nullptr, nullptr, text, message));
    EXPECT_FALSE (component->XtriggerConnectivityComponentLabelChange (true, nullptr, nullptr, true, text));
    EXPECT_TRUE (component->XtriggerConnectivityComponentPostLabelChangeProcessing (true, nullptr, nullptr, text));
    EXPECT_EQ (component->XgetAssociatedDeviceProjectID(), 0);
    EXPECT_EQ (component->XgetContainerProject(), nullptr);
}

TEST (XComponent, ComparatorOrdersByComponentId)
{
    auto a = xmakeComponent(), b = xmakeComponent();
    a->XsetComponentID (3);
    b->XsetComponentID (7);
    // The result is exactly -1, 0 or 1, not the difference of the IDs: 3 against 7 gives -1, not
    // -4. A null element compares as equal instead of being dereferenced.
    EXPECT_EQ (XComponentIDOrderComparator::compareElements (a.get(), b.get()), -1);
    EXPECT_EQ (XComponentIDOrderComparator::compareElements (b.get(), a.get()), 1);
    EXPECT_EQ (XComponentIDOrderComparator::compareElements (a.get(), a.get()), 0);
    EXPECT_EQ (XComponentIDOrderComparator::compareElements (nullptr, a.get()), 0);
}

TEST (XComponent, DestroyedListenerIsToldOnceAndUnhandledActionsAreLogged)
{
    // Declared outside the block so that it is still alive when the component's destructor reports
    // to it.
    XDestroyedCounter counter;
    {
        auto component = xmakeComponent();
        // Two registrations of the same listener and one null must lead to a single call. The
        // count of 1 after the block shows that the duplicate was not stored and that the null did
        // no harm.
        component->XaddComponentDestroyedListener (&counter);
        component->XaddComponentDestroyedListener (&counter);
        component->XaddComponentDestroyedListener (nullptr);

        XLogCapture log;
        component->actionListenerCallback ("X");
        EXPECT_EQ (log.XcountErrorLines ("XComponent::actionListenerCallback: Unhandled Action:X"), 1);
    }
    EXPECT_EQ (counter.count, 1);
}

TEST (XComponent, BillOfMaterialsNumbersMainAndSubItems)
{
    auto component = xmakeComponent();
    Array<XBOMData*> list;
    XBOMData main, sub;
    bool added = false;
    int mainCount = 0, subCount = 0;

    // Both calls share the same two counters, which start at 0. The main item gets equipment
    // number 1 with cable number 0; the sub item stays under equipment 1 and gets cable number 1.
    component->XfillBOMList (&main, true, added, list, true, mainCount, subCount);
    EXPECT_TRUE (added);
    component->XfillBOMList (&sub, false, added, list, false, mainCount, subCount);
    EXPECT_EQ (main.equipmentNumber, 1);
    EXPECT_EQ (main.cableNumber, 0);
    EXPECT_EQ (sub.equipmentNumber, 1);
    EXPECT_EQ (sub.cableNumber, 1);
    // The second entry was numbered but not put in the list, as both of its flags were false. The
    // list holds plain pointers to the two local entries.
    EXPECT_EQ (list.size(), 1);

    XLogCapture log;
    // A null entry is reported through the added flag and one log line, so a caller can tell from
    // the flag that nothing was listed.
    component->XfillBOMList (nullptr, true, added, list, true, mainCount, subCount);
    EXPECT_FALSE (added);
    EXPECT_EQ (log.XcountErrorLines ("XComponent::XfillBOMList: null bomData"), 1);
}

//==============================================================================
TEST (XComponentEditingAttributes, WritesTheElementWithTheAttributesThatAreSet)
{
    XComponentEditingAttributes attributes;
    attributes.XreMapObjectID (231000);
    attributes.x = 120; attributes.y = 80; attributes.width = 400; attributes.height = 300; attributes.scale = 0.75;
    EXPECT_EQ (xwriteToText (attributes),
               String ("\n<EDIT_ATTR DEF_ID=\"231000\" X=\"120\" Y=\"80\" WIDTH=\"400\" HEIGHT=\"300\" SCALE=\"0.75\">\n</EDIT_ATTR>"));

    // Zero and negative values are left out of the text, here X as well as the three zeros. The
    // scale is printed with six decimals, so 1/3 becomes 0.333333 and does not read back as
    // exactly the same number.
    attributes.x = -10; attributes.y = 0; attributes.width = 0; attributes.height = 0; attributes.scale = 1.0 / 3.0;
    EXPECT_EQ (xwriteToText (attributes), String ("\n<EDIT_ATTR DEF_ID=\"231000\" SCALE=\"0.333333\">\n</EDIT_ATTR>"));

    // A scale of 1.0 is the default and is not written, which leaves DEF_ID as the only attribute.
    attributes.scale = 1.0;
    const String written = xwriteToText (attributes);
    EXPECT_EQ (written, String ("\n<EDIT_ATTR DEF_ID=\"231000\">\n</EDIT_ATTR>"));

    XComponentEditingAttributes reread;
    // Both values are set away from their defaults so that the load has to put them back: a
    // missing X reads as 0 and a missing SCALE as 1.0.
    reread.x = 5; reread.scale = 0.5;
    auto element = xparse (written);
    ASSERT_TRUE (reread.XloadXMLAttribute (element.get()));
    EXPECT_EQ (reread.x, 0);   // the negative X was not written
    EXPECT_EQ (reread.scale, 1.0);
}

TEST (XComponentEditingAttributes, SettersReportWhetherAnythingChanged)
{
    XComponentEditingAttributes attributes;
    attributes.XsetPosition (10, 20);
    EXPECT_FALSE (attributes.XsetPosition (10, 20));
    EXPECT_TRUE (attributes.XsetPosition (10, 21));
    EXPECT_EQ (attributes.y, 21);
    // Width and height start at 0, so this is no change. In the next call one differing value, the
    // height, is enough.
    EXPECT_FALSE (attributes.XsetSize (0, 0));
    EXPECT_TRUE (attributes.XsetSize (0, 5));

    // The scale setter ignores very small steps: 0.995 is 0.005 away from 1.0 and is dropped, with
    // the stored value staying exactly 1.0. A step of 0.02 is taken, and stored as given without
    // rounding.
    EXPECT_FALSE (attributes.XsetScale (0.995));
    EXPECT_EQ (attributes.scale, 1.0);
    EXPECT_TRUE (attributes.XsetScale (0.98));
    EXPECT_EQ (attributes.scale, 0.98);
}

//==============================================================================
class XSizableComponentTest : public XModelFixture {};

TEST_F (XSizableComponentTest, ReaderDefaultsDifferFromInitialisation)
{
    auto leaf = xmake<XTestLeaf> (C_leafID);
    EXPECT_EQ (leaf->XgetComponentWidth(), 10);
    EXPECT_EQ (leaf->XgetComponentHeight(), 10);

    // The element has no X, Y, WIDTH or HEIGHT, and missing ones read as 0, so loading replaces
    // the initial size of 10 by 10. COMP_COLOR is present but empty and stays empty, while the
    // missing border colour falls back to its default name.
    auto element = xelement ("DEF_ID=\"6100001\" COMP_COLOR=\"\"");
    ASSERT_TRUE (leaf->XloadXML (element.get()));
    int x, y, w, h;
    leaf->XgetComponentDimension (x, y, w, h);
    EXPECT_EQ (Rectangle<int> (x, y, w, h), Rectangle<int> (0, 0, 0, 0));

    String objectColour, borderColour, textColour;
    leaf->XgetComponentColourName (objectColour, borderColour, textColour);
    EXPECT_EQ (objectColour, String());
    EXPECT_EQ (borderColour, String ("darkslategrey"));

}

// An empty colour name draws nothing, while a missing attribute reads as the default colour: the
// empty name is written, so a file saved, read and saved again keeps it and its text.
TEST_F (XSizableComponentTest, AnEmptyColourNameIsWrittenAndReadsBackEmpty)
{
    auto leaf = xmake<XTestLeaf> (C_leafID);
    auto element = xelement ("DEF_ID=\"6100001\" COMP_COLOR=\"\" BORDER_COLOR=\"\"");
    ASSERT_TRUE (leaf->XloadXML (element.get()));
    // Clearing the name drops the NAME attribute, and the sizes read as 0 are not written either.
    // What remains is DEF_ID and the three colours, two of them empty.
    leaf->XsetName ({});
    const String written = xwriteAttributes (*leaf);
    EXPECT_EQ (written, String (" DEF_ID=\"6100001\" COMP_COLOR=\"\" BORDER_COLOR=\"\" TEXT_COLOR=\"white\""));

    auto reread = xmake<XTestLeaf> (C_leafID);
    auto again = xelement (written);
    ASSERT_TRUE (reread->XloadXML (again.get()));
    String objectColour, borderColour, textColour;
    reread->XgetComponentColourName (objectColour, borderColour, textColour);
    EXPECT_EQ (objectColour + "," + borderColour + "," + textColour, String (",,white"));
    reread->XsetName ({});
    EXPECT_EQ (xwriteAttributes (*reread), written);
}

TEST_F (XSizableComponentTest, ColourNamesAreEscapedLikeEveryText)
{
    auto leaf = xmake<XTestLeaf> (C_leafID);
    // Written raw, the first quote would end the attribute early and the rest would be read as a
    // further attribute. The colour name is stored as typed, and only the writer escapes it.
    var colour (String ("red\" onload=\"x<"));
    ASSERT_TRUE (leaf->XupdatePropertyAttributes (KorvelPropertyObjectColor, colour));   // no container needed

    const String written = xwriteAttributes (*leaf);
    EXPECT_TRUE (written.contains (" COMP_COLOR=\"red&quot; onload=&quot;x&lt;\"")) << written;

    auto reread = xmake<XTestLeaf> (C_leafID);
    auto element = xelement (written);
    ASSERT_TRUE (reread->XloadXML (element.get()));
    String objectColour, borderColour, textColour;
    reread->XgetComponentColourName (objectColour, borderColour, textColour);
    EXPECT_EQ (objectColour, colour.toString());
}

// The colour attributes are the names the component holds, whichever way each name came there:
// made with the component, taken from a file (missing, or the same letters spelt out), edited to
// another name, edited back to the default, or spelt like a default with more after it.
TEST_F (XSizableComponentTest, TheColourAttributesAreTheNamesHeldWhicheverWayTheyCameThere)
{
    // The part of the text that is the same in every case. Elements that are read below spell out
    // WIDTH and HEIGHT as 10, because missing ones would read as 0 and then drop out of the
    // written text.
    const String head = " DEF_ID=\"6100002\" WIDTH=\"10\" HEIGHT=\"10\"";
    const String defaults = " COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\"";
    struct XEdit
    {
        KorvelPropertyID id;
        const char* name;
    };
    // The element, if there is one, is loaded first and the edits are applied after it in order,
    // so a later edit of the same colour wins.
    struct XCase
    {
        const char* label;
        const char* read;   // the attributes read first, or null for none
        std::vector<XEdit> edits;
        String colours;
    };
    // An edit to "DEFAULT" stores the default name itself, so nothing in the text shows that
    // another colour was held in between. "blackish" and "white<" begin with the letters of a
    // default and would come out cut short or unescaped if only those first letters were compared.
    const XCase cases[] = {
        { "as made", nullptr, {}, defaults },
        { "read without colours", "WIDTH=\"10\" HEIGHT=\"10\"", {}, defaults },
        { "read with the default names spelt out",
          "WIDTH=\"10\" HEIGHT=\"10\" COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\"", {}, defaults },
        { "object colour edited", nullptr, { { KorvelPropertyObjectColor, "red" } },
          " COMP_COLOR=\"red\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\"" },
        { "border colour edited to a name to escape", nullptr, { { KorvelPropertyBorderColor, "a&b" } },
          " COMP_COLOR=\"black\" BORDER_COLOR=\"a&amp;b\" TEXT_COLOR=\"white\"" },
        { "text colour edited to empty", "WIDTH=\"10\" HEIGHT=\"10\" TEXT_COLOR=\"\"", {},
          " COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"\"" },
        { "edited and back to the default", nullptr,
          { { KorvelPropertyObjectColor, "red" }, { KorvelPropertyObjectColor, "DEFAULT" } }, defaults },
        { "read with other names, then each back to the default",
          "WIDTH=\"10\" HEIGHT=\"10\" COMP_COLOR=\"x\" BORDER_COLOR=\"y\" TEXT_COLOR=\"z\"",
          { { KorvelPropertyObjectColor, "DEFAULT" }, { KorvelPropertyBorderColor, "DEFAULT" }, { KorvelPropertyTextColor, "DEFAULT" } },
          defaults },
        { "default letters with more after", nullptr,
          { { KorvelPropertyObjectColor, "blackish" }, { KorvelPropertyTextColor, "white<" } },
          " COMP_COLOR=\"blackish\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white&lt;\"" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto leaf = xmake<XTestDragLeaf> (C_dragLeafID);
        if (c.read != nullptr)
        {
            auto element = xelement ("DEF_ID=\"6100002\" " + String (c.read));
            ASSERT_TRUE (leaf->XloadXML (element.get()));
        }
        for (const auto& edit : c.edits)
        {
            var name (String (edit.name));
            ASSERT_TRUE (leaf->XupdatePropertyAttributes (edit.id, name));
        }
        EXPECT_EQ (xwriteAttributes (*leaf), head + c.colours);
    }
}

TEST_F (XSizableComponentTest, GeometryEditsSnapAndStayInsideTheContainer)
{
    struct Case { KorvelPropertyID id; int value; bool accepted; int stored; };
    // With an 800 by 480 container and a 200 by 80 leaf, the rows fit this order: snap toward zero
    // to a multiple of ten, refuse what is then outside the container, and limit the rest. X 805
    // snaps to 800, is accepted and is held at 800 - 200 = 600, while 810 is refused. X -5 snaps
    // to 0, but -15 snaps to -10 and is refused. Width 5 snaps to 0 and is raised to the minimum
    // of 10.
    const Case cases[] = {
        { KorvelPropertyX, 57, true, 50 },   { KorvelPropertyX, 650, true, 600 }, { KorvelPropertyX, 805, true, 600 },
        { KorvelPropertyX, 810, false, 0 },  { KorvelPropertyX, -5, true, 0 },    { KorvelPropertyX, -15, false, 0 },
        { KorvelPropertyY, 475, true, 400 }, { KorvelPropertyY, 490, false, 0 },
        { KorvelPropertyWidth, 5, true, 10 }, { KorvelPropertyWidth, 799, true, 790 },
        { KorvelPropertyHeight, 480, true, 480 },
    };

    for (const auto& c : cases)
    {
        auto page = xmake<XTestPage> (C_plainPageID);
        page->XsetContainerSize (800, 480);
        auto* leaf = xaddNew<XTestLeaf> (*page, C_leafID);
        leaf->XsetComponentSizeAndPosition (0, 0, 200, 80);
        // Adding and placing the leaf may have marked it, so the flag is cleared here. The check
        // at the end of the loop then speaks for the edit alone.
        leaf->XsetModifiedState (false);

        var value (c.value);
        EXPECT_EQ (leaf->XupdatePropertyAttributes (c.id, value), c.accepted) << c.id << " " << c.value;
        // Both arrays are indexed by the property ID itself, with X, Y, width and height in slots
        // 3 to 6 and zeros as padding before them. Renumbering those IDs would make the lookups
        // read the wrong slot.
        const int results[] = { 0, 0, 0, leaf->XgetComponentX(), leaf->XgetComponentY(), leaf->XgetComponentWidth(),
                                leaf->XgetComponentHeight() };
        const int unchanged[] = { 0, 0, 0, 0, 0, 200, 80 };
        EXPECT_EQ (results[c.id], c.accepted ? c.stored : unchanged[c.id]) << c.id << " " << c.value;
        EXPECT_EQ (leaf->XisModified(), c.accepted);
    }

    auto wide = xmake<XTestPage> (C_plainPageID);
    // The container is wider than the requested 5000, so the 3000 that comes out is a limit on the
    // component's own width and not the container's edge.
    wide->XsetContainerSize (8000, 8000);
    auto* leaf = xaddNew<XTestLeaf> (*wide, C_leafID);
    var width (5000);
    EXPECT_TRUE (leaf->XupdatePropertyAttributes (KorvelPropertyWidth, width));
    EXPECT_EQ (leaf->XgetComponentWidth(), 3000);

    // Without a container every geometry edit is refused.
    auto loose = xmake<XTestLeaf> (C_leafID);
    var x (20);
    EXPECT_FALSE (loose->XupdatePropertyAttributes (KorvelPropertyX, x));
}

TEST_F (XSizableComponentTest, ColourAndFontEditsTakeDefaultsAndRepeatsStillMarkModified)
{
    auto leaf = xmake<XTestLeaf> (C_leafID);
    // Only the capital spelling stands for the default colour. The lower-case "default" is stored
    // as an ordinary colour name.
    var border (String ("DEFAULT")), text (String ("default")), font (15);
    String objectColour, borderColour, textColour;

    ASSERT_TRUE (leaf->XupdatePropertyAttributes (KorvelPropertyBorderColor, border));
    ASSERT_TRUE (leaf->XupdatePropertyAttributes (KorvelPropertyTextColor, text));
    leaf->XgetComponentColourName (objectColour, borderColour, textColour);
    EXPECT_EQ (borderColour, String ("darkslategrey"));
    EXPECT_EQ (textColour, String ("default"));

    leaf->XsetModifiedState (false);
    // Unlike the manufacturer edit on the plain component, which refuses an equal value, this edit
    // reports success and marks the leaf modified although the size stays 15.
    EXPECT_TRUE (leaf->XupdatePropertyAttributes (KorvelPropertyFontSize, font));   // the same value
    EXPECT_TRUE (leaf->XisModified());
}

TEST_F (XSizableComponentTest, PropertyRowsAreReadOnlyUnlessEditingAndMovable)
{
    auto leaf = xmake<XTestLeaf> (C_leafID);
    struct Case { bool editing, movable, nonEditable, readOnly; };
    // The first row is the only writable one: editing, movable and not marked NON_EDITABLE. The
    // other rows take away one or two of these conditions, and each of them locks the nine rows
    // checked below.
    const Case cases[] = { { true, true, false, false }, { true, true, true, true }, { true, false, false, true }, { false, true, false, true } };

    for (const auto& c : cases)
    {
        auto element = xelement (c.nonEditable ? "NON_EDITABLE=\"TRUE\"" : "");
        leaf->XloadXML (element.get());
        XPropertyDataList list;
        ASSERT_TRUE (leaf->XloadPropertyAttributes (list, c.editing, c.movable));
        for (auto id : { KorvelPropertyX, KorvelPropertyY, KorvelPropertyWidth, KorvelPropertyHeight, KorvelPropertyTextColor,
                         KorvelPropertyBorderColor, KorvelPropertyObjectColor, KorvelPropertyFontSize, KorvelPropertyName })
            EXPECT_EQ (list.XgetPropertyDataObject (id).readOnly, c.readOnly) << id;
        // The component ID row stays read-only even in the first case, where the others can be
        // edited.
        EXPECT_TRUE (list.XgetPropertyDataObject (KorvelPropertyComponentID).readOnly);
    }
}

//==============================================================================
class XNamedComponentTest : public XModelFixture {};

TEST_F (XNamedComponentTest, NameIsWrittenEscapedAndAbsentNameReadsEmpty)
{
    auto leaf = xmake<XTestLeaf> (C_leafID);
    EXPECT_TRUE (xwriteAttributes (*leaf).endsWith (" NAME=\"Name\""));

    leaf->XsetName ("A&B <&amp;>");
    const String written = xwriteAttributes (*leaf);
    EXPECT_TRUE (written.endsWith (" NAME=\"A&amp;B &lt;&amp;amp;&gt;\"")) << written;

    auto reread = xmake<XTestLeaf> (C_leafID);
    auto element = xelement (written);
    ASSERT_TRUE (reread->XloadXML (element.get()));
    EXPECT_EQ (reread->XgetComponentName(), String ("A&B <&amp;>"));

    // The component still holds the name from the previous load, so the empty result shows that a
    // missing NAME clears it instead of keeping the old one.
    auto nameless = xelement ("X=\"5\"");
    ASSERT_TRUE (reread->XloadXML (nameless.get()));
    EXPECT_EQ (reread->XgetComponentName(), String());
    EXPECT_FALSE (xwriteAttributes (*reread).contains ("NAME"));
}

TEST_F (XNamedComponentTest, RenamesGoThroughTheContainersRegistry)
{
    auto page = xmake<XTestPage> (C_pageID);
    auto* dial = xaddNew<XTestLeaf> (*page, C_leafID, "Dial");
    auto* knob = xaddNew<XTestLeaf> (*page, C_leafID, "Knob");

    // Renaming to the name already held succeeds at the outset, without a clash with the
    // component's own entry in the registry.
    EXPECT_TRUE (dial->XreplaceName ("Dial"));

    XLogCapture log;
    EXPECT_FALSE (dial->XreplaceName ("Knob"));
    // The clash is with the dial's own entry: "DIAL" counts as "Dial", which is still claimed. A
    // rename that alters only the case of the letters is therefore refused.
    EXPECT_FALSE (dial->XreplaceName ("DIAL"));   // the registry ignores case
    EXPECT_EQ (log.XcountErrorLines ("XNamedComponent::XreplaceName: Cannot use name :Knob in container"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XNamedComponent::XreplaceName: Cannot use name :DIAL in container"), 1);
    EXPECT_EQ (dial->XgetComponentName(), String ("Dial"));
    EXPECT_EQ (knob->XgetComponentName(), String ("Knob"));

    EXPECT_TRUE (dial->XreplaceName ("Fader"));
    // A free name comes back unchanged and a taken one gets a suffix, as "Fader" becomes
    // "Fader-1". These two answers show that the rename claimed the new name and released the old.
    EXPECT_EQ (page->XobtainAvailableName ("Dial"), String ("Dial"));     // the old name is free again
    EXPECT_EQ (page->XobtainAvailableName ("Fader"), String ("Fader-1"));

    auto plain = xmake<XTestPage> (C_plainPageID);
    auto* first = xaddNew<XTestLeaf> (*plain, C_leafID, "Dial");
    xaddNew<XTestLeaf> (*plain, C_leafID, "Knob");
    EXPECT_TRUE (first->XreplaceName ("Knob"));   // without a registry names may repeat

    // A separate capture for the component without a container, where the rename is refused before
    // any name can be claimed.
    XLogCapture looseLog;
    auto loose = xmake<XTestLeaf> (C_leafID);
    EXPECT_FALSE (loose->XreplaceName ("Other"));
    EXPECT_EQ (looseLog.XcountErrorLines ("XNamedComponent::XreplaceName: Error container is null"), 1);
}

TEST_F (XNamedComponentTest, FailedRenameReleasesTheNameItClaimed)
{
    auto page = xmake<XTestPage> (C_pageID);
    auto* dial = xaddNew<XTestLeaf> (*page, C_leafID, "Dial");
    // XsetName changes the component without telling the registry, which still lists "Dial". The
    // rename below can then claim "Knob" but has no "Ghost" to release, so it must fail and give
    // "Knob" back. If it did not, the last check would get a suffixed name.
    dial->XsetName ("Ghost");   // a name the registry does not hold

    XLogCapture log;
    EXPECT_FALSE (dial->XreplaceName ("Knob"));
    EXPECT_EQ (log.XcountErrorLines ("XNamedComponent::XreplaceName: Cannot release name :Ghost in container"), 1);
    EXPECT_EQ (dial->XgetComponentName(), String ("Ghost"));
    EXPECT_EQ (page->XobtainAvailableName ("Knob"), String ("Knob"));   // not left claimed by nobody
}

TEST_F (XNamedComponentTest, NameRowWarnsThroughTheMessageBox)
{
    auto page = xmake<XTestPage> (C_pageID);
    auto* dial = xaddNew<XTestLeaf> (*page, C_leafID, "Dial");
    xaddNew<XTestLeaf> (*page, C_leafID, "Knob");
    // Adding children may have set modified flags, so they are cleared here before the edits are
    // judged by them.
    page->XpropagateChildModifiedState (false);

    XScriptedResponder boxes;
    XLogCapture log;
    var same (String ("Dial")), empty { String() }, taken (String ("Knob")), fresh (String ("Fader"));

    // Entering the current name is turned down without a message box, whereas XreplaceName answers
    // true for it. The empty and the taken name show one warning each, in this order, which is
    // what the indexes into texts rely on.
    EXPECT_FALSE (dial->XupdatePropertyAttributes (KorvelPropertyName, same));
    EXPECT_TRUE (boxes.texts.isEmpty());
    EXPECT_FALSE (dial->XupdatePropertyAttributes (KorvelPropertyName, empty));
    EXPECT_FALSE (dial->XupdatePropertyAttributes (KorvelPropertyName, taken));
    ASSERT_EQ (boxes.texts.size(), 2);
    EXPECT_EQ (boxes.texts[0], XLiteral::XgetString (90));
    EXPECT_EQ (boxes.texts[1], XLiteral::XgetString (155));
    EXPECT_EQ (boxes.kinds[0], KorvelMessageBoxWarning);
    EXPECT_FALSE (dial->XisModified());

    EXPECT_TRUE (dial->XupdatePropertyAttributes (KorvelPropertyName, fresh));
    EXPECT_EQ (dial->XgetComponentName(), String ("Fader"));
    EXPECT_TRUE (dial->XisModified());
    // A successful rename marks the page as well, since the modified state climbs from the edited
    // component to its parent.
    EXPECT_TRUE (page->XisModified());
}

TEST_F (XNamedComponentTest, BillOfMaterialsEntryRefersToTheLiveName)
{
    auto leaf = xmake<XTestLeaf> (C_leafID);
    leaf->XsetName ("Amp");
    XBOMData entry;
    Array<XBOMData*> list;
    bool added = false;
    int mainCount = 0, subCount = 0;
    leaf->XfillBOMList (&entry, true, added, list, true, mainCount, subCount);
    // The line keeps the name it was filled with, after a rename and after the object is gone.
    leaf->XsetName ("Amp 2");
    leaf.reset();
    EXPECT_EQ (entry.deviceName, String ("Amp"));
    EXPECT_EQ (entry.equipmentNumber, 1);
}

//==============================================================================
class XExpandableComponentTest : public XModelFixture {};

TEST_F (XExpandableComponentTest, DefaultsWriteNoExpandableAttribute)
{
    auto leaf = xmake<XTestDragLeaf> (C_dragLeafID);
    EXPECT_EQ (xwriteAttributes (*leaf),
               String (" DEF_ID=\"6100002\" WIDTH=\"10\" HEIGHT=\"10\" COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\""));
}

TEST_F (XExpandableComponentTest, FlagsAreTrueOnlyForExactTrue)
{
    struct Case { const char* attributes; bool perInput; bool perCard; bool vertical; bool writesDirection; };
    // Neither "true" nor "True" switches a flag on, and only "Vertical" with a capital V makes the
    // direction vertical. In these rows a vertical direction is never written. The direction
    // appears in the text just once, for the row with PER_INPUT on and a direction that did not
    // read as vertical.
    const Case cases[] = {
        { "PER_INPUT=\"true\" CHANNEL_DIRECTION=\"Vertical\"", false, false, true, false },
        { "PER_INPUT=\"True\"", false, false, false, false },
        { "PER_INPUT=\"TRUE\" CHANNEL_DIRECTION=\"vertical\"", true, false, false, true },
        { "PER_CARD=\"TRUE\" CHANNEL_DIRECTION=\"Vertical\"", false, true, true, false },
    };

    for (const auto& c : cases)
    {
        auto leaf = xmake<XTestDragLeaf> (C_dragLeafID);
        auto element = xelement (c.attributes);
        ASSERT_TRUE (leaf->XloadXML (element.get()));
        EXPECT_EQ (leaf->XisControlPerInputChannel(), c.perInput) << c.attributes;
        EXPECT_EQ (leaf->XisControlPerCardChannel(), c.perCard) << c.attributes;
        EXPECT_EQ (leaf->XisPerChannelVertical(), c.vertical) << c.attributes;
        EXPECT_EQ (xwriteAttributes (*leaf).contains ("CHANNEL_DIRECTION"), c.writesDirection) << c.attributes;
    }
}

TEST_F (XExpandableComponentTest, DynamicNamesLoadAsTheFullListAndWriteOnlyTheSetOnes)
{
    auto leaf = xmake<XTestDragLeaf> (C_dragLeafID);
    // One name at index 3 is enough to fill the list with 257 entries, indexes 0 to 256, so an
    // index can be used directly without regard to how many names the file held. The writer skips
    // the unset ones.
    auto element = xelement ("HAS_DYN_NAME=\"TRUE\" DYN_NAME_3=\"Mic &amp; Line\"");
    ASSERT_TRUE (leaf->XloadXML (element.get()));
    ASSERT_EQ (leaf->XgetDynamicDisplayNames().size(), 257);
    EXPECT_EQ (leaf->XgetDynamicDisplayNames()[3], String ("Mic & Line"));
    EXPECT_TRUE (xwriteAttributes (*leaf).endsWith (" HAS_DYN_NAME=\"TRUE\" DYN_NAME_3=\"Mic &amp; Line\""));

    ASSERT_TRUE (leaf->XloadXML (element.get()));   // a second load does not pile the list up
    EXPECT_EQ (leaf->XgetDynamicDisplayNames().size(), 257);
}

TEST_F (XExpandableComponentTest, MoreNamesThanCanBeSavedAreRefusedWithALogLine)
{
    auto leaf = xmake<XTestDragLeaf> (C_dragLeafID);
    StringArray names;
    // 300 names against room for 257 leaves 43 refused, which is the number in the expected log
    // line.
    for (int index = 0; index < 300; ++index)
        names.add ("Ch" + String (index));

    XChangeCounter changes;
    leaf->addChangeListener (&changes);
    XLogCapture log;
    leaf->XsetDynamicDisplayNames (names);
    EXPECT_EQ (log.XcountErrorLines ("XExpandableComponent::XsetDynamicDisplayNames: Too many dynamic names, refused 43 of 300"), 1);
    EXPECT_EQ (leaf->XgetDynamicDisplayNames().size(), 257);

    // What is kept is exactly what is saved.
    auto reread = xmake<XTestDragLeaf> (C_dragLeafID);
    auto element = xelement (xwriteAttributes (*leaf));
    ASSERT_TRUE (reread->XloadXML (element.get()));
    EXPECT_EQ (reread->XgetDynamicDisplayNames(), leaf->XgetDynamicDisplayNames());

    // Setting the list sends one change message even though part of it was refused.
    leaf->dispatchPendingMessages();
    EXPECT_EQ (changes.count, 1);
    leaf->removeChangeListener (&changes);
}

TEST_F (XExpandableComponentTest, NullNameArraySetsTheFlagSilently)
{
    auto leaf = xmake<XTestDragLeaf> (C_dragLeafID);
    XChangeCounter changes;
    leaf->addChangeListener (&changes);

    // The cast selects the overload that takes a pointer to an array, as opposed to the
    // StringArray one. A null array turns the flag on and leaves the list empty, and no change
    // message goes out.
    leaf->XsetDynamicDisplayNames (static_cast<const Array<String*>*> (nullptr));
    leaf->dispatchPendingMessages();
    EXPECT_TRUE (leaf->XhasDynamicDisplayNames());
    EXPECT_TRUE (leaf->XgetDynamicDisplayNames().isEmpty());
    EXPECT_EQ (changes.count, 0);

    String first ("In 1");
    // A null entry becomes an empty string and is not skipped, so the names after it would keep
    // their channel positions.
    const Array<String*> entries { &first, nullptr };
    leaf->XsetDynamicDisplayNames (&entries);
    leaf->dispatchPendingMessages();
    EXPECT_EQ (leaf->XgetDynamicDisplayNames(), StringArray ({ "In 1", "" }));
    EXPECT_EQ (changes.count, 1);
    leaf->removeChangeListener (&changes);
}

TEST_F (XExpandableComponentTest, CloneCopiesSettingsButNotTheExpandedMark)
{
    auto source = xmake<XTestDragLeaf> (C_dragLeafID);
    auto element = xelement ("PER_OUTPUT=\"TRUE\" MULTI_X_OFFSET=\"4\" HAS_DYN_NAME=\"TRUE\" DYN_NAME_0=\"A\"");
    ASSERT_TRUE (source->XloadXML (element.get()));
    // The mark is set on the source only. The copy must come out unmarked, although its written
    // attributes match the source's in full.
    source->XsetExpandedComponent();

    auto copy = xmake<XTestDragLeaf> (C_dragLeafID);
    source->XobjectClone (copy.get(), true);
    EXPECT_FALSE (copy->XisExpandedComponent());
    EXPECT_EQ (xwriteAttributes (*copy), xwriteAttributes (*source));

    XLogCapture log;
    // This leaf is not an expandable component. Both copy functions check the type of their target
    // and leave one log line each instead of writing to it.
    auto named = xmake<XTestLeaf> (C_leafID);
    source->XobjectClone (named.get(), true);
    source->XcloneDynamicDisplayNames (named.get());
    EXPECT_EQ (log.XcountErrorLines ("XExpandableComponent::XobjectClone: Invalid object type!"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XExpandableComponent::XcloneDynamicDisplayNames: Invalid object type!"), 1);
}

TEST_F (XExpandableComponentTest, TaldorOnlyFollowsTheControlDefinition)
{
    XDefinitionScope scope;
    // Without any definition the answer is the restrictive one, and the description is empty.
    auto undefined = xmake<XTestDragLeaf> (C_dragLeafID);
    EXPECT_TRUE (undefined->XisTaldorOnly());
    EXPECT_EQ (undefined->XgetObjectDefinitionDescription(), String());

    // This definition has no TALDOR_ONLY attribute, which reads as false. The leaf below is made
    // after the definition was added so that it can find it.
    XDefinitionScope::Xadd (KorvelDefintionLibraryControl, "<DEFINITION ID=\"6100002\" NAME=\"KNOB\" DESC=\"Knob\"/>",
                            new XControlDefinition());
    auto control = xmake<XTestDragLeaf> (C_dragLeafID);
    EXPECT_FALSE (control->XisTaldorOnly());
    EXPECT_EQ (control->XgetObjectDefinitionDescription(), String ("Knob"));

    // Uses the same ID again, so it replaces the KNOB definition, and the next leaf sees only this
    // one.
    XDefinitionScope::Xadd (KorvelDefintionLibraryControl, "<DEFINITION ID=\"6100002\" NAME=\"KNOB2\" TALDOR_ONLY=\"TRUE\"/>",
                            new XControlDefinition());
    EXPECT_TRUE (xmake<XTestDragLeaf> (C_dragLeafID)->XisTaldorOnly());

    // Registered in the container library as a plain XObjectDefinition, which carries no such
    // setting. The leaf is built by hand and given that ID, and it answers true just as it would
    // with no definition at all.
    XDefinitionScope::Xadd (KorvelDefintionLibraryContainer, "<DEFINITION ID=\"6100001\" NAME=\"LEAF\"/>", new XObjectDefinition());
    auto otherKind = std::make_unique<XTestDragLeaf>();
    otherKind->XreMapObjectID (6100001);
    EXPECT_TRUE (otherKind->XisTaldorOnly());   // a definition of another kind
}
