/*
 * Runs GoogleTest checks on web and Lua control panel pages and on the Lua driver document that
 * holds the Lua pages. Objects come from the factory by numeric id and are checked through their
 * public calls: allowed sizes, paste masks, written XML, property rows and change notifications.
 * Small helpers in the unnamed namespace put controls with chosen addresses on a page, and the
 * name tests then read the names back, first from one page and then joined over the pages of a
 * document. The document's joined list is stored state, so a test calls the update before it reads
 * the list.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelLuaContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelWebContainer.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelDataModel/KorvelContainer/XLuaDriverContainer.h"
#include "XModelTestClasses.h"
#include "XPanelTestControl.h"
#include <gtest/gtest.h>

using namespace XPanelTest;

namespace
{
    constexpr KorvelObjectID C_driverDocumentObjectID = 130026;
    constexpr KorvelObjectID C_luaPageObjectID = 130027;
    constexpr KorvelObjectID C_webPageObjectID = 130015;

    // Gives null when the factory makes nothing or makes an object of another class, so the tests
    // assert the result before using it. Parent and listener-side context are absent here: both
    // further factory arguments are null.
    template <typename ObjectClass>
    std::unique_ptr<ObjectClass> xmakeObject (KorvelObjectID id)
    {
        return std::unique_ptr<ObjectClass> (dynamic_cast<ObjectClass*> (XBaseObject::XcreateObject (id, nullptr, nullptr)));
    }

    // A control bound to a Lua-driven device's UI object `name` (key attribute 0 of its first
    // address), or to another kind of address.
    XTestPanelControl* xaddNamedControl (XBaseContainer& page, const String& name, bool luaDriver = true)
    {
        auto* control = xinitialise (new XTestPanelControl());
        auto address = std::make_unique<XDSPGenericParameterID>();
        address->XaddKeyAttr (name);
        control->firstAddress = std::move (address);
        control->luaDriver = luaDriver;
        page.XaddChild (control);
        return control;
    }

    // Sets the driver flag in all cases, so that when the control's name is left out, the address
    // is the reason and not the flag. A null address is accepted and stands for a control with
    // none.
    XTestPanelControl* xaddControlWithAddress (XBaseContainer& page, std::unique_ptr<XDSPParameterID> address)
    {
        auto* control = xinitialise (new XTestPanelControl());
        control->firstAddress = std::move (address);
        control->luaDriver = true;
        page.XaddChild (control);
        return control;
    }

    // Records the background notifications of a page.
    class XBackgroundRecorder : public XContainerListener
    {
    public:
        void XchildAddedHandler (XBaseObject*) override                     {}
        void XchildRemovedHandler (XBaseObject*) override                   {}
        void XcontainerSizeChangedHandler (int, int) override               {}
        void XcontainerUndoOperationStart() override                        {}
        void XcontainerUndoOperationEnd() override                          {}
        // Keeps one string for each call, colour first: "red" with no image becomes "red|", and no
        // colour with "other.png" becomes "|other.png". The number of strings therefore also shows
        // how often the page notified.
        void XcontainerBackgroundChangedHandler (String& colour, String& image) override
        {
            calls.add (colour + "|" + image);
        }
        StringArray calls;
    };

    // A driver document whose first page the factory cannot make.
    class XDocumentWithoutPageClass : public XLuaDriverContainer
    {
    public:
        // The id is replaced before XcreateDefaultChild runs, which is how the document is led
        // into its failure path without touching the factory.
        XDocumentWithoutPageClass()    { defaultPageObjectID = 6199999; }
    };

    using XSizeList = std::vector<std::tuple<const char*, int, int>>;

    // Order matters in both tables: they are compared index by index with what the page reports,
    // and entry 0 is also the size a new page must start with.
    const XSizeList C_pageBaseSizes { { "800 x 600", 800, 600 }, { "1000 x 750", 1000, 750 }, { "1200 x 900", 1200, 900 } };
    const XSizeList C_luaPageSizes {
        { "Palvet50 Landscape", 656, 369 }, { "Palvet80 Landscape", 963, 601 }, { "Palvet50 Portrait", 369, 656 },
        { "Palvet80 Portrait", 601, 963 }, { "360 x 640", 360, 640 }, { "800 x 480", 800, 480 },
        { "1024 x 620", 1024, 620 }, { "1024 x 768", 1024, 768 }, { "1920 x 1080", 1920, 1080 }, { "1366 x 768", 1366, 768 },
    };
}

//==============================================================================
TEST (XPageKindValues, WebAndLuaDriverPages)
{
    // One row of expectations per page class, so both kinds run through the same checks.
    struct Kind
    {
        KorvelObjectID objectID;
        const char* tag;
        // A function pointer is used because dynamic_cast needs its target type at compile time,
        // while the loop knows the class just as data.
        const XControlPanelContainer* (*cast) (const XBaseObject*);
        const XSizeList* sizes;
        int treeType;
        // A bit position, not a mask: 6 means the page accepts 1 << 6 = 64, and 7 means 128.
        unsigned int pasteBit;
        const char* logPrefix;
        // The type is taken from the web class, yet the Lua row stores its own values here too, so
        // both classes must declare C_kindValues with the same type or this table does not
        // compile.
        const decltype (XControlPanelWebContainer::C_kindValues)* kindValues;
    };

    const Kind kinds[] = {
        { C_webPageObjectID, "WEB_PANEL",
          [] (const XBaseObject* o) -> const XControlPanelContainer* { return dynamic_cast<const XControlPanelWebContainer*> (o); },
          &C_pageBaseSizes, 4, 6, "XControlPanelWebContainer", &XControlPanelWebContainer::C_kindValues },
        { C_luaPageObjectID, "LUA_PANEL",
          [] (const XBaseObject* o) -> const XControlPanelContainer* { return dynamic_cast<const XControlPanelLuaContainer*> (o); },
          &C_luaPageSizes, 6, 7, "XControlPanelLuaContainer", &XControlPanelLuaContainer::C_kindValues },
    };

    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.tag);
        auto page = xmakeObject<XControlPanelContainer> (kind.objectID);
        ASSERT_NE (page, nullptr);
        // The page was made through the common base, so this is the check that the id leads to the
        // right concrete class.
        ASSERT_NE (kind.cast (page.get()), nullptr);
        EXPECT_EQ (page->XgetObjectID(), kind.objectID);
        EXPECT_EQ ((int) page->XgetComponentTreeType(), kind.treeType);

        int count = 0;
        const String* names = nullptr;
        const int* widths = nullptr;
        const int* heights = nullptr;
        bool custom = false;
        page->XgetContainerAllowSize (count, names, widths, heights, custom);
        // Must stop the test on a mismatch: the loop below runs to the page's own count, and a
        // larger count would index past the end of the expected table.
        ASSERT_EQ (count, (int) kind.sizes->size());
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ (names[i], std::get<0> ((*kind.sizes)[(size_t) i]));
            EXPECT_EQ (widths[i], std::get<1> ((*kind.sizes)[(size_t) i]));
            EXPECT_EQ (heights[i], std::get<2> ((*kind.sizes)[(size_t) i]));
        }
        EXPECT_TRUE (custom);
        // A page that nobody has resized takes the first allowed size, so 800 x 600 for the web
        // page and 656 x 369 for the Lua page.
        EXPECT_EQ (page->XgetContainerWidth(), widths[0]);
        EXPECT_EQ (page->XgetContainerHeight(), heights[0]);

        // No page file of its own: it is saved inside its owner.
        const auto& values = *kind.kindValues;
        EXPECT_EQ (values.xmlType, KorvelXMLTypeNone);
        EXPECT_EQ (String (values.elementTag), kind.tag);
        EXPECT_EQ (String (values.logPrefix), kind.logPrefix);

        // Tries ten masks with a single bit set, from 1 to 512. For the web page 64 must be
        // accepted and the other nine refused.
        for (unsigned int bit = 0; bit < 10; ++bit)
            EXPECT_EQ (page->XallowComponentPaste (1u << bit), bit == kind.pasteBit) << bit;
        // An empty mask names no component kind and must be refused as well.
        EXPECT_FALSE (page->XallowComponentPaste (0));

        page->XsetName ("P");
        const String text = XModelTest::xwriteToText (*page);
        // The element starts on a new line, and the space after the tag shows that attributes
        // follow and that the tag is not just the start of a longer one. No line break comes after
        // the closing tag.
        EXPECT_TRUE (text.startsWith ("\n<" + String (kind.tag) + " ")) << text;
        EXPECT_TRUE (text.endsWith ("\n</" + String (kind.tag) + ">")) << text;
        // The two checks above look at the ends of the text; parsing shows that what lies between
        // is well formed and that the name reaches its attribute.
        const auto element = XModelTest::xparse (text);
        ASSERT_NE (element, nullptr);
        EXPECT_EQ (element->getStringAttribute ("NAME"), "P");
    }
}

TEST (XPageKindValues, PageElementFailsAtTheFirstRefusedWrite)
{
    for (KorvelObjectID id : { C_webPageObjectID, C_luaPageObjectID })
    {
        SCOPED_TRACE (id);
        auto page = xmakeObject<XControlPanelContainer> (id);
        ASSERT_NE (page, nullptr);
        // Declared outside the inner loop, so each stream is destroyed before the temporary file
        // is deleted.
        TemporaryFile file;
        // The different limits let the refusal fall at different points of the element. XupdateXML
        // must hand back false from each of them, so a later successful step may not hide an
        // earlier failure.
        for (int allowed : { 0, 1, 3 })
        {
            XModelTest::XFailingStream stream (file.getFile(), allowed);
            EXPECT_FALSE (page->XupdateXML (&stream, false, false, false)) << allowed;
        }
    }
}

//==============================================================================
TEST (XControlPanelLuaContainer, PropertyRowsShowBackgroundButNoPasswordOrLogoutRows)
{
    // In these cases timeRow is true when either timeout flag is on. A password alone does not
    // bring the time row, as the last case shows.
    struct Case { const char* password; bool timeoutLogout; bool timeoutHome; bool timeRow; };
    const Case cases[] = {
        { "", false, false, false },
        { "", false, true, true },
        { "pw", true, false, true },
        { "pw", false, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.password) + (c.timeoutLogout ? " logout" : "") + (c.timeoutHome ? " home" : ""));
        auto page = xmakeObject<XControlPanelLuaContainer> (C_luaPageObjectID);
        ASSERT_NE (page, nullptr);
        var password (String (c.password)), logout (c.timeoutLogout), home (c.timeoutHome);
        // These updates must all be accepted, or the row checks below would be looking at a page
        // still in its starting state. The page takes the password and logout values although it
        // shows no rows for them.
        ASSERT_TRUE (page->XupdatePropertyAttributes (XControlPanelContainer::C_propertyPassword, password));
        ASSERT_TRUE (page->XupdatePropertyAttributes (XControlPanelContainer::C_propertyTimeoutLogout, logout));
        ASSERT_TRUE (page->XupdatePropertyAttributes (XControlPanelContainer::C_propertyTimeoutHome, home));

        XPropertyDataList list;
        ASSERT_TRUE (page->XloadPropertyAttributes (list, true, true));

        EXPECT_TRUE (list.XhasData (KorvelPropertyType));
        EXPECT_EQ (list.XgetData (XControlPanelContainer::C_propertyBackgroundColor).toString(), "transparentBlack");
        EXPECT_EQ (list.XgetData (XControlPanelContainer::C_propertyBackgroundImage).toString(), "");
        EXPECT_FALSE (list.XgetPropertyDataObject (XControlPanelContainer::C_propertyBackgroundColor).readOnly);
        EXPECT_EQ (list.XhasData (XControlPanelContainer::C_propertyTimeoutTime), c.timeRow);

        // These ids must be absent in all four cases, also when a password or the logout flag has
        // been set.
        for (int id : { 0, 1, 3, 4, 5, 6, 7, 8, 9, 22, 70, 152, 153, 201 })
            EXPECT_FALSE (list.XhasData ((KorvelPropertyID) id)) << id;
    }

    // Outside editing the rows are read-only.
    auto page = xmakeObject<XControlPanelLuaContainer> (C_luaPageObjectID);
    XPropertyDataList list;
    // Both flags change from true to false together, so this check does not tell which of them
    // makes the row read-only.
    ASSERT_TRUE (page->XloadPropertyAttributes (list, false, false));
    EXPECT_TRUE (list.XgetPropertyDataObject (XControlPanelContainer::C_propertyBackgroundImage).readOnly);
}

TEST (XControlPanelLuaContainer, BackgroundEditsReachEveryListenerAndOutdateThePicture)
{
    auto page = xmakeObject<XControlPanelLuaContainer> (C_luaPageObjectID);
    ASSERT_NE (page, nullptr);
    // Being declared after the page, the recorders are destroyed before it, which is why they are
    // taken off the page at the end.
    XBackgroundRecorder first, second;
    page->XaddChildAddedListener (&first);
    page->XaddChildAddedListener (&second);

    TemporaryFile picture (".png");
    // Ten characters give ten bytes, the size expected below. The content is no real PNG, so
    // loading has to keep the bytes without decoding them.
    ASSERT_TRUE (picture.getFile().replaceWithText ("0123456789"));
    String message;
    ASSERT_TRUE (page->XloadBackgroundImageDataFromFile (picture.getFile().getFullPathName(), message)) << message;
    ASSERT_TRUE (page->XhasBackgroundImageData());

    // hasData and bytes are separate because they can disagree: after the name "other.png" the ten
    // old bytes are still held, but the page reports no image data.
    struct Edit { KorvelPropertyID id; const char* value; const char* colour; const char* image; bool hasData; size_t bytes; };
    // The rows run in order on the same page and build on each other. "DEFAULT" is stored as an
    // empty colour name, and the last row, an empty image name, is the one that drops the bytes to
    // 0.
    const Edit edits[] = {
        { XControlPanelContainer::C_propertyBackgroundColor, "red", "red", "", true, 10 },
        { XControlPanelContainer::C_propertyBackgroundColor, "DEFAULT", "", "", true, 10 },
        // A new name keeps the old picture but no longer counts it.
        { XControlPanelContainer::C_propertyBackgroundImage, "other.png", "", "other.png", false, 10 },
        { XControlPanelContainer::C_propertyBackgroundImage, "", "", "", false, 0 },
    };

    for (const auto& edit : edits)
    {
        SCOPED_TRACE (String ((int) edit.id) + " " + edit.value);
        first.calls.clear();
        second.calls.clear();
        var value (String (edit.value));
        EXPECT_TRUE (page->XupdatePropertyAttributes (edit.id, value));
        EXPECT_EQ (page->XgetBackgroundColorName(), edit.colour);
        EXPECT_EQ (page->XgetBackgroundImageName(), edit.image);
        EXPECT_EQ (page->XhasBackgroundImageData(), edit.hasData);
        // The pointer is followed after the last edit too, so the page must still return a data
        // object, of size 0, once the picture is gone.
        EXPECT_EQ (page->XgetBackgroundImageDataPtr()->getSize(), edit.bytes);
        // One entry is expected, so a listener that is told twice about the same edit fails the
        // test just like one that is not told.
        const StringArray expected (String (edit.colour) + "|" + edit.image);
        EXPECT_EQ (first.calls, expected);
        EXPECT_EQ (second.calls, expected);
    }

    first.calls.clear();
    var other (String ("x"));
    // An id the page does not handle gives false, and a refused edit must not notify.
    EXPECT_FALSE (page->XupdatePropertyAttributes ((KorvelPropertyID) 100, other));
    EXPECT_TRUE (first.calls.isEmpty());
    page->XremoveChildAddedListener (&first);
    page->XremoveChildAddedListener (&second);
}

// Nine children are added but just three of them count: "Volume", "Mute" and "Volume" again. The
// others each fail in one way, so a lost check in the name collection shows up as an extra entry.
TEST (XControlPanelLuaContainer, NamedUIObjectsComeOnceAndSorted)
{
    auto page = xmakeObject<XControlPanelLuaContainer> (C_luaPageObjectID);
    ASSERT_NE (page, nullptr);

    xaddNamedControl (*page, "Volume");
    xaddNamedControl (*page, "Mute");
    xaddNamedControl (*page, "Volume");
    xaddNamedControl (*page, "Bass", false);                               // not bound through the driver
    xaddControlWithAddress (*page, std::make_unique<XDSPParameterID>());   // not a generic address
    xaddControlWithAddress (*page, nullptr);                               // no address
    xaddControlWithAddress (*page, std::make_unique<XDSPGenericParameterID>());   // no key attribute
    // The key exists but holds a number. It must be skipped, not turned into the text "42".
    auto numeric = std::make_unique<XDSPGenericParameterID>();
    numeric->XaddKeyAttr (42);                                             // a key that is no text
    xaddControlWithAddress (*page, std::move (numeric));
    page->XaddChild (xinitialise (new XTestWebElement()));                 // no control

    StringArray names;
    page->XgetAllNamedUIObjects (names);
    // StringArray compares in order, so this covers sorting as well: the controls were added with
    // "Volume" before "Mute".
    EXPECT_EQ (names, StringArray ({ "Mute", "Volume" }));

    // Names already listed stay once; new ones go to their sorted place.
    StringArray more ({ "Gain", "Treble", "Volume" });
    // The array is both input and output. "Gain" and "Treble" stay although no control here has
    // those names, "Mute" is inserted between them, and "Volume" is not doubled.
    page->XgetAllNamedUIObjects (more);
    EXPECT_EQ (more, StringArray ({ "Gain", "Mute", "Treble", "Volume" }));
}

//==============================================================================
TEST (XLuaDriverContainer, DefaultChildIsTheFirstLuaPageNamedPage1)
{
    auto document = xmakeObject<XLuaDriverContainer> (C_driverDocumentObjectID);
    ASSERT_NE (document, nullptr);

    // The call both makes the page and adds it to the document, as the parent and child checks
    // below show, so the returned pointer must not be put into an owning pointer.
    auto* made = document->XcreateDefaultChild();
    auto* page = dynamic_cast<XControlPanelLuaContainer*> (made);
    ASSERT_NE (page, nullptr);
    EXPECT_EQ (page->XgetComponentName(), "Page 1");
    EXPECT_EQ (page->XgetObjectID(), C_luaPageObjectID);
    EXPECT_EQ (page->XgetParent(), document.get());
    EXPECT_EQ (document->XgetAllChildrenArray(), Array<XBaseObject*> ({ made }));
    EXPECT_EQ (page->XgetContainerWidth(), 656);
    EXPECT_TRUE (page->XisSupportTaldorControlElement());
}

TEST (XLuaDriverContainer, DefaultChildLogsWhenTheFactoryMakesNoPage)
{
    XDocumentWithoutPageClass document;

    // The capture has to exist before the call whose error line it counts.
    XLogCapture log;
    EXPECT_EQ (document.XcreateDefaultChild(), nullptr);
    EXPECT_EQ (log.XcountErrorLines ("XLuaDriverContainer::XcreateDefaultChild: Error creating child panel"), 1);
    // The failed page must not leave an entry, not even a null one, among the children.
    EXPECT_EQ (document.XgetNumberOfChild(), 0);
}

TEST (XLuaDriverContainer, NameListJoinsTheNamesOfAllLuaPages)
{
    auto document = xmakeObject<XLuaDriverContainer> (C_driverDocumentObjectID);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->XgetAllUIObjectsNameList(), "");

    auto* first = dynamic_cast<XControlPanelLuaContainer*> (document->XcreateDefaultChild());
    ASSERT_NE (first, nullptr);
    auto* second = XBaseObject::XcreateObject (C_luaPageObjectID, document.get(), nullptr);
    document->XaddChild (second);
    auto* web = XBaseObject::XcreateObject (C_webPageObjectID, document.get(), nullptr);
    // A page of the other kind in the same document, there to show that its control names stay out
    // of the list.
    document->XaddChild (web);

    xaddNamedControl (*first, "Volume");
    xaddNamedControl (*first, "Bass");
    xaddNamedControl (*dynamic_cast<XBaseContainer*> (second), "Mute");
    xaddNamedControl (*dynamic_cast<XBaseContainer*> (second), "Bass");
    xaddNamedControl (*dynamic_cast<XBaseContainer*> (web), "Aux");    // not a Lua-driver page

    // The getter returns the stored list, so it is rebuilt after the controls are added and before
    // it is read.
    document->XupdateAllUIObjectsNameList();
    // "Bass" is on both Lua pages but appears once. Each name ends with a line break, the last one
    // too.
    EXPECT_EQ (document->XgetAllUIObjectsNameList(), "Bass\nMute\nVolume\n");

    // Names B, A and B on two pages: each once, in order.
    auto other = xmakeObject<XLuaDriverContainer> (C_driverDocumentObjectID);
    ASSERT_NE (other, nullptr);
    auto* pageB = dynamic_cast<XControlPanelLuaContainer*> (other->XcreateDefaultChild());
    ASSERT_NE (pageB, nullptr);
    auto* pageA = XBaseObject::XcreateObject (C_luaPageObjectID, other.get(), nullptr);
    other->XaddChild (pageA);
    // The first page holds "B" and the second "A" and "B". Simply appending page after page would
    // give B before A, so the sorting has to span the pages.
    xaddNamedControl (*pageB, "B");
    xaddNamedControl (*dynamic_cast<XBaseContainer*> (pageA), "A");
    xaddNamedControl (*dynamic_cast<XBaseContainer*> (pageA), "B");
    other->XupdateAllUIObjectsNameList();
    EXPECT_EQ (other->XgetAllUIObjectsNameList(), "A\nB\n");

    XPropertyDataList list;
    ASSERT_TRUE (other->XloadPropertyAttributes (list, true, true));
    // The property row shows the same text as the getter, line breaks included.
    EXPECT_EQ (list.XgetData (XLuaDriverContainer::C_propertyAvailableUINames).toString(), "A\nB\n");

    // The list is made afresh each time.
    first->XremoveChild (first->XgetAllChildrenArray().getFirst());
    document->XupdateAllUIObjectsNameList();
    EXPECT_EQ (document->XgetAllUIObjectsNameList(), "Bass\nMute\n");
}
