/*
 * Drives Dante devices, made through a shared fixture, over their whole life: creation from an
 * object ID, point construction, panel pages, pushes to a unit or control address, and the round
 * trip through XML. Many tests are tables of cases run in a loop, where an expected value sits
 * beside the input and a trace or streamed value names the failing row. Results are read from the
 * device itself and from outside it: captured log lines, the calls a fake unit recorded, the
 * service's registrations and the bytes a peer received. A log capture or recorded call list
 * covers what happened since it was opened or last emptied, so where it is placed relative to the
 * call under test matters. Files the device reads are written to the fixture's folder before the
 * call that loads them.
 */
#include "XDanteDeviceTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelID/XDeviceGenericParameterID.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XXMLReader.h"
#include "support/FakeGenericPeers.h"
#include "support/FakePeers.h"
#include "support/PeerNetwork.h"
#include "support/LuaDriverFixtures.h"
#include "support/RunningGenericService.h"
#include "support/TestWaits.h"

using namespace XDanteTest;

namespace
{
    // These lines are matched as literal text against the captured log, so rewording a message in
    // the device means changing it here as well. The template table also uses the addresses of two
    // of them to say which line a case expects.
    const String C_badCountLine ("XDanteDevice::XsetNumOfDanteInputOutput: Invalid Dante channel count");
    const String C_noTemplateLine ("XDanteDevice::XcreateDefaultChild: Cannot locate panel config. Aborted!");
    const String C_badPageLine ("XDanteDevice::XcreateDefaultChild: Error loading panel. Aborted!");
    const String C_badLuaPageLine ("XDanteDevice::XcreateDefaultChild: Error loading Lua driver panel. Aborted!");

    // The Dante (IO type 2) and network (IO type 9) points of a device, as "network/in/out".
    String xdantePoints (XDanteDevice& device)
    {
        // Network points are counted on the input side alone, so a device with two interfaces, 16
        // receive and 8 transmit channels reads "2/16/8".
        return String (device.XgetNumberOfPointForType (9, KorvelIOBehaviorInput)) + "/"
             + String (device.XgetNumberOfPointForType (2, KorvelIOBehaviorInput)) + "/"
             + String (device.XgetNumberOfPointForType (2, KorvelIOBehaviorOutput));
    }

    // A page template file: the common header of the given XML type and the page elements.
    String xtemplate (const String& pages, int xmlType = 4)
    {
        // The pages become siblings of the header, directly under the root. The default type 4 is
        // the one the device accepts for a template file; passing 3 makes a well-formed file that
        // it turns down.
        return "<?xml version=\"1.0\"?><KORVEL><KORVEL_HEADER XML_TYPE=\"" + String (xmlType) + "\"/>" + pages + "</KORVEL>";
    }

    // The names of the device's children, in child order.
    String xchildNames (XDanteDevice& device)
    {
        // A child that is not a named component is skipped, so the text can hold fewer names than
        // the device has children.
        StringArray names;
        for (auto* child : device.XgetAllChildrenArray())
            if (auto* named = dynamic_cast<XNamedComponent*> (child))
                names.add (named->XgetComponentName());
        return names.joinIntoString (",");
    }
}

//==============================================================================
TEST (XDanteDevice, KnownMakersGiveTheirLogoForwardsAndBackwards)
{
    // The bytes a unit reports, least significant first.
    struct Case { unsigned char bytes[8]; const char* logo; };
    // Rows marked as backwards hold the bytes in mirrored order, with the zero padding in front:
    // the second row is the sixth one reversed, and both have to give the same logo. A lookup that
    // handled a single byte order would fail one of the pair.
    const Case cases[] = {
        { { 0x4B, 0x6F, 0x72, 0x76, 0x65, 0x6C, 0x00, 0x00 }, "device_korvel_png" },
        { { 0x00, 0x00, 0x00, 0x79, 0x6C, 0x68, 0x73, 0x41 }, "device_ashley_png" },     // backwards
        { { 0x59, 0x61, 0x6D, 0x61, 0x68, 0x61, 0x00, 0x00 }, "device_yamaha_png" },
        { { 0x00, 0x00, 0x00, 0x00, 0x65, 0x73, 0x6F, 0x42 }, "device_bose_png" },       // backwards
        { { 0x52, 0x44, 0x4C, 0x00, 0x00, 0x00, 0x00, 0x00 }, "device_rdl_png" },
        { { 0x41, 0x73, 0x68, 0x6C, 0x79, 0x00, 0x00, 0x00 }, "device_ashley_png" },
        { { 0x50, 0x6F, 0x77, 0x65, 0x72, 0x73, 0x66, 0x74 }, "device_powersoft_png" },
        { { 0x41, 0x74, 0x74, 0x65, 0x72, 0x6F, 0x54, 0x00 }, "device_atterotech_png" },
        { { 0x00, 0x00, 0x79, 0x61, 0x72, 0x72, 0x41, 0x4B }, "device_karray_png" },     // backwards
    };

    for (const auto& c : cases)
    {
        unsigned long long id = 0;
        // Runs from the last byte down so that bytes[0] lands in the lowest eight bits. Bytes 52
        // 44 4C followed by zeros therefore give the ID 0x4C4452.
        for (int i = 7; i >= 0; --i)
            id = (id << 8) | c.bytes[i];

        // A fresh capture for each row keeps the check for the unknown-maker line tied to this ID.
        XLogCapture log;
        EXPECT_EQ (XDanteDevice::XgetDanteVendorLogoImageName (id), String (c.logo)) << c.logo;
        EXPECT_EQ (XDantePhysicalDevice::XgetDanteVendorLogoImageName (id), String (c.logo)) << "the unit asks the device's table";
        EXPECT_FALSE (log.XgetText().contains ("unknown Dante manufacturer"));
    }

    XLogCapture log;
    // An ID without a known maker gives an empty name rather than some default logo, and the log
    // line carries the ID in lower-case hexadecimal without leading zeros.
    EXPECT_TRUE (XDanteDevice::XgetDanteVendorLogoImageName (0xABC123ull).isEmpty());
    EXPECT_EQ (log.XcountLinesContaining ("***  Detected unknown Dante manufacturer ID:0xabc123"), 1);
}

//==============================================================================
class XDanteDeviceTest : public XDanteFixture {};

// The class follows from the object ID alone: in these rows the IDs from 4000000 up give the Lua
// kind and the lower ones the plain Dante kind. The Lua device is also an XDanteDevice, which is
// why the first cast has to succeed for both.
TEST_F (XDanteDeviceTest, TheFactoryMakesTheDanteKindsOfTheirRows)
{
    struct Case { KorvelObjectID id; bool lua; };
    for (const Case c : { Case { 700057, false }, Case { 700059, false }, Case { 701002, false }, Case { 900001, false },
                          Case { 900006, false }, Case { 950000, false }, Case { 1999999, false }, Case { 4000000, true },
                          Case { 4500001, true }, Case { 5999999, true } })
    {
        XLogCapture quiet;
        // The caller owns what the factory returns; the smart pointer frees it at the end of the
        // row, also when the assertion below leaves the test early.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (c.id, nullptr, nullptr));
        auto* device = dynamic_cast<XDanteDevice*> (object.get());
        ASSERT_NE (device, nullptr) << c.id;
        // The cast is compared with the expected flag in both directions, so a plain row that came
        // back as a Lua device fails too.
        EXPECT_EQ (dynamic_cast<XDanteLuaDevice*> (device) != nullptr, c.lua) << c.id;
        EXPECT_EQ (device->XgetObjectID(), c.id);
        EXPECT_EQ (device->XgetComponentWidth(), 250);
        EXPECT_EQ (device->XgetComponentHeight(), 120);
        EXPECT_EQ (device->XgetNetworkViewGUIObjectID(), 410007) << "whatever the definition says";
    }

    // Made for a unit, the device is mapped to it at once.
    XDanteUnit unit;
    // The unit is declared before the device and so is destroyed after it; the device keeps an
    // entry it can refer to until its own end.
    auto device = xmake (C_genericDanteID, unit.entry.get());
    ASSERT_NE (device, nullptr);
    EXPECT_TRUE (device->XisDeviceMappedAndConnected());
    EXPECT_EQ (device->XgetDeviceVendor(), String ("Maker")) << "the unit's Dante vendor";
    // The same model made without a unit has no vendor to take over, which shows that "Maker"
    // above came from the unit and not from the definition.
    EXPECT_EQ (xmake (C_genericDanteID)->XgetDeviceVendor(), String ("Unknown"));

    // Only the Dante kinds offer the Dante point counts among their property rows.
    XPropertyDataList rows;
    ASSERT_TRUE (device->XloadPropertyAttributes (rows, true, true));
    EXPECT_TRUE (rows.XhasData ((KorvelPropertyID) 107));
    EXPECT_TRUE (rows.XhasData ((KorvelPropertyID) 108));
}

TEST_F (XDanteDeviceTest, TheDantePointsFollowTheChannelCountsOfTheUnit)
{
    XDanteUnit unit;
    auto device = xmake (C_genericDanteID, unit.entry.get());
    ASSERT_NE (device, nullptr);

    // The unit has two interfaces: a count of -1 takes them.
    device->XdeviceDanteNumberIOChangedHandler (16, 8);
    // The handler is given channel counts only, 16 receive and 8 transmit; the leading 2 is the
    // unit's interface count.
    EXPECT_EQ (xdantePoints (*device), "2/16/8");
    // Network points share the input list with the Dante channels: 2 + 16 = 18. The output list
    // holds the 8 transmit channels and nothing else.
    EXPECT_EQ (device->XgetNumberOfInputConnection(), 18);
    EXPECT_EQ (device->XgetNumberOfOutputConnection(), 8);

    // A second change replaces the earlier points instead of adding to them: the total drops from
    // 18 to 2 + 2 = 4.
    device->XdeviceDanteNumberIOChangedHandler (2, 2);
    EXPECT_EQ (xdantePoints (*device), "2/2/2");
    EXPECT_EQ (device->XgetNumberOfInputConnection(), 4);

    // An explicit interface count; an unmapped device has no interfaces of its unit.
    device->XsetNumOfDanteInputOutput (1, 3, 5);
    EXPECT_EQ (xdantePoints (*device), "1/3/5");
    auto unmapped = xmake (C_genericDanteID);
    // With no unit to ask, -1 resolves to 0 interfaces; it is not refused as a negative count the
    // way a negative channel count is.
    unmapped->XsetNumOfDanteInputOutput (-1, 3, 5);
    EXPECT_EQ (xdantePoints (*unmapped), "0/3/5");

    // The custom master board replaces the model's own.
    auto yoq = xmake (C_yoqID);
    // Builds the points from the definition first, so that there is a model-specific master card,
    // 600001 with two type 4 inputs, for the channel counts to replace.
    ASSERT_TRUE (yoq->XreConstructIOPointsFromDefinition());
    ASSERT_NE (yoq->XgetMasterCard(), nullptr);
    EXPECT_EQ (yoq->XgetMasterCard()->XgetObjectID(), 600001);
    EXPECT_EQ (yoq->XgetNumberOfPointForType (4, KorvelIOBehaviorInput), 2);
    yoq->XsetNumOfDanteInputOutput (2, 4, 4);
    EXPECT_EQ (yoq->XgetMasterCard()->XgetObjectID(), 600000);
    EXPECT_EQ (xdantePoints (*yoq), "2/4/4");
    // The two type 4 inputs belonged to the replaced card and have to go with it; points left over
    // from it would show up here.
    EXPECT_EQ (yoq->XgetNumberOfPointForType (4, KorvelIOBehaviorInput), 0);
}

TEST_F (XDanteDeviceTest, ChannelCountsBeyondThePointListsAreLoggedAndChangeNothing)
{
    auto device = xmake (C_genericDanteID);
    // Sets a valid state first. The refused calls below are measured against these counts and this
    // master card.
    device->XsetNumOfDanteInputOutput (2, 16, 8);
    const XDeviceIOCard* master = device->XgetMasterCard();

    struct Case { int interfaces, inputs, outputs; };
    // The bound of 256 applies to a whole point list, and interfaces share the input list with the
    // receive channels. So 2 interfaces and 255 inputs make 257 and are refused, though 255 alone
    // would fit. The largest int is there because adding 2 to it would overflow a plain int sum,
    // so the check must not depend on that sum.
    for (const Case c : { Case { 2, -1, 8 }, Case { 2, 16, -8 }, Case { 2, 257, 8 }, Case { 2, 16, 257 }, Case { 257, 0, 0 },
                          Case { 2, 255, 8 }, Case { 2, std::numeric_limits<int>::max(), 8 } })
    {
        XLogCapture log;
        device->XsetNumOfDanteInputOutput (c.interfaces, c.inputs, c.outputs);
        EXPECT_EQ (xdantePoints (*device), "2/16/8") << c.interfaces << " " << c.inputs << " " << c.outputs;
        // The same card pointer as before shows that a refused call leaves the master card in
        // place instead of building it again with the old counts.
        EXPECT_EQ (device->XgetMasterCard(), master);
        EXPECT_EQ (log.XcountLinesContaining (C_badCountLine), 1) << c.interfaces << " " << c.inputs << " " << c.outputs;
    }

    // The lists' own bound is reached, not passed.
    XLogCapture log;
    // Exactly full on both sides: 2 + 254 = 256 inputs and 256 outputs. One more input, as in the
    // refused row with 255, is too many.
    device->XsetNumOfDanteInputOutput (2, 254, 256);
    EXPECT_EQ (xdantePoints (*device), "2/254/256");
    EXPECT_EQ (log.XcountLinesContaining (C_badCountLine), 0);
}

TEST_F (XDanteDeviceTest, ChannelLabelsAreTakenOnlyFromWithinTheGivenNames)
{
    auto device = xmake (C_genericDanteID);
    // Zero interfaces keeps network points out of the input list, so input index 0 is the first
    // Dante channel and names line up with indexes. There are five inputs but four outputs; the
    // null check in the loop below covers output index 4.
    device->XsetNumOfDanteInputOutput (0, 5, 4);
    for (bool outputs : { false, true })
        for (int i = 0; i < 5; ++i)
            if (auto* point = outputs ? device->XgetOutputPoint (i) : device->XgetInputPoint (i))
                point->XsetPointLabel ("old" + String (i));

    // Points past the names keep their labels; an output whose label is empty, or past the
    // labels, takes its name.
    device->XsetInputLabelNames ({ "In A", "In B", "In C" });
    // Traced by point: 0 has the label "Lead"; 1 has an empty label and takes "Tx 2"; 2 lies past
    // the two labels and takes "Tx 3"; 3 lies past the three names and keeps "old3".
    device->XsetOutputLabelNames ({ "Tx 1", "Tx 2", "Tx 3" }, { "Lead", "" });
    EXPECT_EQ (xlabels (*device, false), "In A,In B,In C,old3,old4");
    EXPECT_EQ (xlabels (*device, true), "Lead,Tx 2,Tx 3,old3");

    // More names than points: the points are labelled, no more.
    device->XsetInputLabelNames ({ "1", "2", "3", "4", "5", "6", "7" });
    EXPECT_EQ (xlabels (*device, false), "1,2,3,4,5");

    // At most 128 points are labelled.
    device->XsetNumOfDanteInputOutput (0, 0, 130);
    StringArray names;
    for (int i = 0; i < 130; ++i)
        names.add ("ch" + String (i));
    device->XsetOutputLabelNames (names, {});
    // Index 127 is the 128th point and still takes its name, while index 128 does not although a
    // name for it was given.
    EXPECT_EQ (device->XgetOutputPoint (127)->XgetPointLabel(), String ("ch127"));
    EXPECT_NE (device->XgetOutputPoint (128)->XgetPointLabel(), String ("ch128"));
}

//==============================================================================
TEST_F (XDanteDeviceTest, TemplatePagesComeFromTheResourceOrTheTemplateFolder)
{
    // The foreign element stands between two pages on purpose: it has to be passed over without
    // ending the search, so that "Zones" is still found after it.
    const String pages = xpanel ("TALDOR_PANEL", "Main") + "<OTHER/>" + xpanel ("TALDOR_PANEL", "Zones");
    // The page that fails to read sits in the middle: the one before it must stay and the one
    // after it must not be made.
    const String failing = xpanel ("TALDOR_PANEL", "Main") + xpanel ("TALDOR_PANEL", "Bad", true) + xpanel ("TALDOR_PANEL", "Never");

    struct Case
    {
        const char* what;
        KorvelObjectID model;
        const char* resource;     // the embedded template's text, or none
        String file;              // the template file's text, or none
        const char* children;     // the pages added
        const char* returned;     // the page returned
        const String* line;       // the line logged
    };
    // An embedded template goes before a file: the second row also has a file, but of type 3 and
    // without pages, and still gets both pages. The page returned is the last one added, so two
    // good pages return "Zones". When a page fails, nothing is returned although "Main" remains a
    // child.
    const Case cases[] = {
        { "embedded template, resource name with - and . turned into _", C_genericDanteID, "<KORVEL>PAGES</KORVEL>", {},
          "Main,Zones", "Zones", nullptr },
        { "embedded template, no header asked", C_thirdPartyID, "<ROOT>PAGES</ROOT>", xtemplate ("", 3), "Main,Zones", "Zones", nullptr },
        { "template file of XML type 4", C_genericDanteID, nullptr, xtemplate (pages), "Main,Zones", "Zones", nullptr },
        { "no template at all", C_genericDanteID, nullptr, {}, "", "", &C_noTemplateLine },
        { "template file of XML type 3", C_genericDanteID, nullptr, xtemplate (pages, 3), "", "", &C_noTemplateLine },
        { "a page that does not read ends the pages", C_genericDanteID, nullptr, xtemplate (failing), "Main", "", &C_badPageLine },
        { "a template without pages", C_genericDanteID, nullptr, xtemplate ("<OTHER/>"), "", "", nullptr },
        { "a model without template", C_plainID, nullptr, xtemplate (pages), "", "", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Lives for one row, so a template registered for one case is not offered to the next.
        XDefinitionTest::XResourceScope resources;
        if (c.resource != nullptr)
            resources.Xadd ("Generic_Dante_xml", String (c.resource).replace ("PAGES", pages));

        // The folder outlives the row, so a case without a file has to delete what an earlier case
        // wrote; otherwise it would find that template and get pages.
        const File file = folder.XgetFile ("ThirdPartyControlScreen/" + C_templateName);
        if (c.file.isNotEmpty())
            folder.XwriteFile ("ThirdPartyControlScreen/" + C_templateName, c.file);
        else
            file.deleteFile();

        auto device = xmake (c.model);
        ASSERT_NE (device, nullptr);
        XLogCapture log;
        // Casting a null result gives null again, which the check below turns into an empty name;
        // cases without a page need no branch of their own.
        auto* returned = dynamic_cast<XNamedComponent*> (device->XcreateDefaultChild());

        EXPECT_EQ (xchildNames (*device), c.children);
        EXPECT_EQ (returned != nullptr ? returned->XgetComponentName() : String(), c.returned);
        for (auto* child : device->XgetAllChildrenArray())
            EXPECT_EQ (child->XgetParent(), dynamic_cast<XBaseObject*> (device.get()));
        // The address of the expected constant is compared, not its text. A row with a null line
        // therefore demands zero of both errors, and a row expecting one error also demands that
        // the other is absent.
        EXPECT_EQ (log.XcountErrorLines (C_noTemplateLine), c.line == &C_noTemplateLine ? 1 : 0);
        EXPECT_EQ (log.XcountErrorLines (C_badPageLine), c.line == &C_badPageLine ? 1 : 0);
    }
}

TEST_F (XDanteDeviceTest, AnEmbeddedTemplateThatDoesNotParseGivesNoPage)
{
    XDefinitionTest::XResourceScope resources;
    // The text breaks off inside a tag. The resource is found but cannot be parsed, which is
    // reported with its own line naming the template, unlike the case where no template is
    // located.
    resources.Xadd ("Generic_Dante_xml", "<KORVEL><TALDOR_PANEL");

    auto device = xmake (C_genericDanteID);
    XLogCapture log;
    EXPECT_EQ (device->XcreateDefaultChild(), nullptr);
    EXPECT_EQ (device->XgetNumberOfChild(), 0);
    EXPECT_EQ (log.XcountLinesContaining ("XDanteDevice::XcreateDefaultChild: Cannot parse panel config Generic-Dante.xml"), 1);
}

TEST_F (XDanteDeviceTest, LuaDriverPagesComeFromTheCachedDriverFile)
{
    // The driver's model names a template too; with driver type 1 it is not used.
    folder.XwriteFile ("ThirdPartyControlScreen/" + C_templateName, xtemplate (xpanel ("TALDOR_PANEL", "Template")));

    // Goes through the Lua device type because pages then come from the driver's cached file under
    // LUA_PANEL rather than from the TALDOR_PANEL template written above; a child called
    // "Template" would reveal the wrong source.
    auto device = xmake<XDanteLuaDevice> (C_customDriverID);
    ASSERT_NE (device, nullptr);
    auto* last = dynamic_cast<XNamedComponent*> (device->XcreateDefaultChild());
    ASSERT_NE (last, nullptr);
    EXPECT_EQ (last->XgetComponentName(), String ("Zones"));
    EXPECT_EQ (xchildNames (*device), "Main,Zones");

    // A page that does not read ends the pages; those before stay.
    folder.XwriteFile ("LuaDriverCache/Lua_4500001.xml",
                       xdriverFile (C_customDriverID, "CustomAmp", "sig-one", {},
                                    xpanel ("LUA_PANEL", "First") + xpanel ("LUA_PANEL", "Bad", true)));
    // A new device is made after the cached file is rewritten, so it starts without the children
    // that the first one gained.
    auto failing = xmake<XDanteLuaDevice> (C_customDriverID);
    XLogCapture log;
    EXPECT_EQ (failing->XcreateDefaultChild(), nullptr);
    EXPECT_EQ (xchildNames (*failing), "First");
    EXPECT_EQ (log.XcountErrorLines (C_badLuaPageLine), 1);

    // A driver file that is not there, or not a driver file, gives no page and says nothing.
    for (const String text : { String(), xtemplate (xpanel ("LUA_PANEL", "Wrong")) })
    {
        const File cached = folder.XgetFile ("LuaDriverCache/Lua_4500001.xml");
        if (text.isEmpty())
            cached.deleteFile();
        else
            cached.replaceWithText (text);

        auto none = xmake<XDanteLuaDevice> (C_customDriverID);
        XLogCapture quiet;
        EXPECT_EQ (none->XcreateDefaultChild(), nullptr);
        EXPECT_EQ (none->XgetNumberOfChild(), 0);
        // Unlike a template that cannot be located, this stays silent: no line from the page
        // creation at all is accepted, whatever its wording.
        EXPECT_FALSE (quiet.XgetText().contains ("XDanteDevice::XcreateDefaultChild"));
    }
}

TEST_F (XDanteDeviceTest, EachControllerPageGetsOneControlDisplay)
{
    auto device = xmake (C_genericDanteID);
    // Written after the device exists: the template is read when the pages are created, not when
    // the device is made.
    folder.XwriteFile ("ThirdPartyControlScreen/" + C_templateName,
                       xtemplate (xpanel ("TALDOR_PANEL", "Main") + xpanel ("TALDOR_PANEL", "Zones")));
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    // A child that is not a controller page. It is given an order between the two pages below and
    // must get no display, so three children yield two displays.
    device->XaddChild (XBaseObject::XcreateObject (XModelTest::C_leafID, device.get(), nullptr));
    // Orders as a file may give them, with gaps: Main 5, Zones 3, the other child 4. The pages
    // come in ascending order, past every gap.
    const Array<XBaseObject*> children (device->XgetAllChildrenArray());
    ASSERT_EQ (children.size(), 3);
    // Child order and display order are set against each other: "Main" is the first child but has
    // order 5, "Zones" the second with order 3. Names in child order would read "Main,Zones" and
    // fail.
    children[0]->XsetDisplayOrder (5);
    children[1]->XsetDisplayOrder (3);
    children[2]->XsetDisplayOrder (4);

    XBaseObject owner;
    Array<XBaseObject*> displays;
    StringArray names;
    EXPECT_TRUE (device->XcreateObjectControlPanel (&owner, displays, names));
    ASSERT_EQ (displays.size(), 2);
    EXPECT_EQ (names.joinIntoString (","), "Zones,Main");
    // The pages in the order expected of the displays, so that index i pairs a display with the
    // page it shows.
    const XBaseObject* shownPages[] { children[1], children[0] };
    for (int i = 0; i < displays.size(); ++i)
    {
        // The caller owns the displays handed back; each is freed at the end of its turn, while
        // the owner it names as parent still exists.
        std::unique_ptr<XBaseObject> made (displays[i]);
        auto* display = dynamic_cast<XControlDisplay*> (made.get());
        ASSERT_NE (display, nullptr);
        EXPECT_EQ (display->XgetParent(), &owner);
        EXPECT_EQ (display->XgetDataModelContainerObject(), dynamic_cast<const XBaseContainer*> (shownPages[i]));
    }

    // A device without pages offers no display and still succeeds.
    auto bare = xmake (C_plainID);
    // The loop above has freed the displays, so the pointers left in the array are dangling.
    // Clearing also makes the emptiness check below speak for the second device alone.
    displays.clear();
    names.clear();
    EXPECT_TRUE (bare->XcreateObjectControlPanel (&owner, displays, names));
    EXPECT_TRUE (displays.isEmpty());
}

// Being offline needs a model that supports mapping. Such a model is offline both with no unit and
// with one that was not seen online, while a model without mapping counts as online in either
// case, even when it was given a unit.
TEST_F (XDanteDeviceTest, OnlyADeviceThatMapsToAUnitCanBeOffline)
{
    struct Case { KorvelObjectID model; bool withUnit; bool online; };
    for (const Case c : { Case { C_mappedModelID, false, false }, Case { C_mappedModelID, true, false },
                          Case { C_plainID, false, true }, Case { C_plainID, true, true } })
    {
        XDanteUnit unit;   // never seen online
        auto device = xmake (c.model, c.withUnit ? unit.entry.get() : nullptr);
        EXPECT_EQ (device->XisSupportConfigMapping(), c.model == C_mappedModelID);
        EXPECT_EQ (device->XisOnline(), c.online) << c.model << " " << c.withUnit;
    }
}

//==============================================================================
TEST_F (XDanteDeviceTest, APushRegistersTheControlAddressWithItsProtocolOrDriver)
{
    struct Case
    {
        const char* what;
        KorvelObjectID model;
        const char* ip;
        bool accept;
        bool pushed;
        bool protocolFiled;         // the service holds the model's protocol for the address
        bool driverRuns;            // a Lua driver processor runs for the address afterwards
        const char* messagePart;
    };
    // The columns separate what the push reports from what it leaves behind. A push with nothing
    // to register, for want of an address or of a control mapping, still succeeds with nothing
    // filed. In the refused Lua row a driver does run afterwards, but it is the earlier one.
    const Case cases[] = {
        { "generic protocol", C_thirdPartyID, "10.0.0.5", true, true, true, false, "" },
        { "generic protocol refuses", C_thirdPartyID, "10.0.0.5", false, false, false, false, "Another control protocol has been registered" },
        { "empty control address", C_ipModelID, "", true, true, false, false, "" },
        { "no control mapping", C_genericDanteID, "10.0.0.5", true, true, false, false, "" },
        { "Lua driver", C_customDriverID, "10.0.0.6", true, true, false, true, "" },
        { "Lua driver refuses", C_customDriverID, "10.0.0.6", false, false, false, true,
          "Device Driver already registered for IP address : 10.0.0.6" },
    };

    const auto protocol = manager().XgetDefinition ((unsigned int) C_protocolID);
    const auto* description = dynamic_cast<const XGenericProtocolDefinition*> (protocol.get())->XgetProtocolDescription();
    // Uses the same port as the model's protocol, 4002, but is a different description; this is
    // what makes the two compete for one address.
    const auto other = korveltest::readGenericProtocol ("<DEFINITION TRANSPORT=\"0\" REMOTE_PORT=\"4002\"/>");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        korveltest::ScopedLuaDrivers drivers;
        korveltest::RunningGenericService service (false);   // nothing is connected: what is filed matters
        // Another driver ID than the model's 4500001, so its hold on the address is a genuine
        // conflict and not a repeat of the same registration.
        const auto earlierDriver = korveltest::makeLuaDriver (4500002, {});

        // A refusal: another protocol, or another driver, holds the device's address already.
        String taken;
        // Which registry is occupied depends on the model: Lua drivers are registered with the
        // driver manager, generic protocols with the service. Occupying the other one would not
        // provoke the refusal these rows expect.
        if (! c.accept && c.model == C_customDriverID)
            EXPECT_TRUE (drivers.manager().XregisterLuaDeviceDriverProcessing (c.ip, earlierDriver.get(), nullptr, taken));
        else if (! c.accept)
            EXPECT_TRUE (service.service.XregisterGenericProtocolProcessing (c.ip, other.get(), nullptr, taken));
        // Taken before the push, to tell afterwards whether the processor at the address is still
        // this one. In the rows that occupied no driver there is none to remember.
        const auto earlierProcessor = drivers.manager().XgetDeviceDriverProcessorByID (1);

        auto device = xmake (c.model);
        ASSERT_NE (device, nullptr);
        if (String (c.ip).isNotEmpty())
            device->XsetControlDeviceID (c.ip);

        Array<XPhysicalDevice*> units;
        String message ("before\n");
        EXPECT_EQ (device->XpushProjectToPhysicalDevice (units, false, false, message), c.pushed);
        // An empty part asks for nothing, since any text contains it; the refused rows have to
        // give their reason.
        EXPECT_TRUE (message.contains (c.messagePart)) << message;

        // The endpoint carries the model's protocol description: the same again is taken,
        // another refused.
        String again;
        // Both probes run for every row but are judged only where a protocol should be filed. The
        // matching description goes first, so the second probe meets an address that is held.
        const bool sameTaken = service.service.XregisterGenericProtocolProcessing (c.ip, description, nullptr, again);
        const bool otherTaken = service.service.XregisterGenericProtocolProcessing (c.ip, other.get(), nullptr, again);
        if (c.protocolFiled)
        {
            EXPECT_TRUE (sameTaken);
            EXPECT_FALSE (otherTaken);
        }

        // The device's own driver runs for the address, or the earlier one runs on.
        XLogCapture quiet;
        const auto running = drivers.manager().XgetDeviceDriverProcessor (c.ip);
        EXPECT_EQ (running != nullptr, c.driverRuns);
        if (running != nullptr)
        {
            // Accepted means a processor other than the remembered one; refused means the very
            // same one, so the failed push has neither replaced nor restarted it.
            EXPECT_EQ (running == earlierProcessor, ! c.accept);
            // The script starts asynchronously, so the console text is read only after the wait.
            EXPECT_TRUE (korveltest::waitForLuaStart (running.get()));
            EXPECT_TRUE (running->XgetConsoleMessage().contains (" Lua Processor ID : ")) << "its script was started";
        }
    }
}

// The registration builds the device's start-up message from the device's own attributes: the
// device in the peer namespace gets them when the service's thread connects to it for the push.
TEST_F (XDanteDeviceTest, APushConnectsToTheDeviceWithItsOwnAttributes)
{
    // The order matters: the lock on the fixed ports is taken before the peer listens on 4002, and
    // the peer listens before the service thread can try to connect.
    ASSERT_TRUE (korveltest::PeerNetwork::available());
    korveltest::FixedPortsLock fixedPorts;
    korveltest::FakeGenericTcpDevice peer ({}, 4002);
    ASSERT_TRUE (peer.isListening());
    korveltest::RunningGenericService service;
    ASSERT_TRUE (service.service.XstartServiceThread());

    auto device = xmake (C_thirdPartyID);
    device->XsetControlDeviceID (korveltest::PeerNetwork::C_peerAddress);
    // Changes the attribute from the 7 that the model gives it to 12, so that the device's own
    // value can be told from the default on the wire.
    ASSERT_TRUE (device->XgetGenericControlDeviceParameter()->XreplaceDeviceAttr (1, (unsigned char) 12));

    Array<XPhysicalDevice*> units;
    String message;
    EXPECT_TRUE (device->XpushProjectToPhysicalDevice (units, false, false, message)) << message;
    ASSERT_TRUE (peer.waitForBytes (2, korveltest::C_faultWaitMs));
    // The second byte is 0x0c, that is 12, the value set on this device. A message built from the
    // model's defaults would end in 7.
    EXPECT_EQ (peer.received(), std::string ("H\x0c"));
}

TEST_F (XDanteDeviceTest, AMappedDeviceMutesAndConfiguresItsUnitAroundThePush)
{
    XDanteUnit unit;
    auto device = xmake (C_genericDanteID, unit.entry.get());
    // Two transmit channels, which is why the mute and unmute lists below name channels 0 and 1.
    // The single receive channel must not appear in them.
    device->XsetNumOfDanteInputOutput (0, 1, 2);
    // Reading the recorded calls also empties them. This discards those made while the device was
    // set up, so that the next read shows the mute calls alone.
    unit.entry->take();

    KorvelResultStatus status = KorvelResultStatusOK;
    String message;
    Array<XPhysicalDevice*> units;
    EXPECT_TRUE (device->XpushProjectPreProcessing (status, message));
    EXPECT_EQ (unit.entry->take(), (std::vector<String> { "XconfigSetDeviceTransmitChannelMute 0 true",
                                                          "XconfigSetDeviceTransmitChannelMute 1 true" }));
    EXPECT_TRUE (device->XpushProjectToPhysicalDevice (units, false, false, message));
    EXPECT_FALSE (unit.entry->take().empty()) << "the channel labels and subscriptions";
    EXPECT_TRUE (device->XpushProjectToPhysicalDevice (units, false, true, message));
    EXPECT_TRUE (unit.entry->take().empty()) << "the Dante configuration left alone";
    EXPECT_TRUE (device->XpushProjectPostProcessing (status, message));
    // The channels muted before the push are released again in the same order; a channel left out
    // here would stay silent after a push.
    EXPECT_EQ (unit.entry->take(), (std::vector<String> { "XconfigSetDeviceTransmitChannelMute 0 false",
                                                          "XconfigSetDeviceTransmitChannelMute 1 false" }));
    EXPECT_EQ (status, KorvelResultStatusOK);
    EXPECT_TRUE (message.isEmpty());
}

// Going online pushes on the message thread, which never waits on a device: a push to a unit
// that does not answer (an address on the test subnet that nobody holds) neither connects on the
// caller (the check of blocking calls would fail the test) nor fails the go-online. The service's
// thread tries the unit afterwards and logs that it could not reach it.
TEST_F (XDanteDeviceTest, GoingOnlineWithASilentUnitNeitherWaitsOnItNorFails)
{
    ASSERT_TRUE (korveltest::PeerNetwork::available());
    korveltest::RunningGenericService service;
    XGenericDSPService::C_settings.tcpClient.connectTimeoutMs = 1000;
    // The client is restarted after the timeout has been changed, so that it starts with one
    // second in place. The test waits for that timeout to run out, so a longer one would lengthen
    // it.
    service.service.XstopClient();
    service.service.XstartClient();
    const String silentUnit ("10.77.0.9");

    auto device = xmake (C_thirdPartyID);
    device->XsetControlDeviceID (silentUnit);
    std::unique_ptr<XProjectContainer> project (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (XProjectContainer::C_objectID,
                                                                                                              nullptr, nullptr)));
    ASSERT_NE (project, nullptr);

    // A control-mapped device is pushed without a discovered unit.
    Array<XPhysicalDevice*> units;
    Array<XBaseDevice*> devices { device.get() };
    // These arrays run in parallel with the devices: entry 0 of each belongs to the one device. It
    // is marked as not reached but selected and to be loaded, so going online has to push it
    // without a unit.
    Array<bool> reached { false }, selected { true }, load { true };
    Array<KorvelDSPNetlistModifiedType> modified { KorvelDSPNetlistControlIP };
    bool option = false;
    String message;
    korveltest::LogCapture log;
    EXPECT_TRUE (project->XgoOnline (units, devices, reached, selected, modified, load, option, message)) << message;
    EXPECT_TRUE (message.isEmpty()) << message;
    // Repeating the push finds the address held by the same description, which is taken and not
    // reported as a conflict.
    EXPECT_TRUE (device->XpushProjectToPhysicalDevice (units, false, false, message)) << "the same registration again";

    // Started after both pushes have returned, so their success cannot have depended on this
    // thread reaching the unit.
    ASSERT_TRUE (service.service.XstartServiceThread());
    const String failure ("XGenericDSPService->run: Registration of the device at " + silentUnit + ":4002 failed: Cannot connect to the device at "
                          + silentUnit + ":4002");
    EXPECT_TRUE (log.waitFor (failure.toStdString(), 1, korveltest::C_faultWaitMs)) << log.text();
    // The address was registered twice, by going online and by the second push, yet there is a
    // single attempt: the repeat did not queue another connection.
    EXPECT_EQ (log.count (failure.toStdString()), 1) << "the unit is tried once";
}

// No table of the program holds the model's generic protocol: its device attributes and its
// controls' messages are unknown. The device says so when it is set up (once, however often the
// views ask for its attributes) and when it is pushed with a control address, which then fails
// with the reason rather than registering nothing and passing.
TEST_F (XDanteDeviceTest, AModelWhoseGenericProtocolNoTableHoldsSaysSoAtItsSetupAndFailsItsPush)
{
    auto device = xmake (C_unheldProtocolModelID);
    ASSERT_NE (device, nullptr);
    device->XsetName ("Rack DSP");
    // The text after the method name is the same in the set-up warning, the push warning and the
    // message to the user, so one constant serves all three checks.
    const String reason ("Generic protocol 2000201 of the device \"Rack DSP\" (MAKER_DSP) is not available: a custom protocol file "
                         "(CustomGenericProtocolConf.xml) that carries it is needed to control the device.");
    {
        XLogCapture log (XLogLevelWarning);
        // Asked for repeatedly on purpose: three requests give null, but just one warning is
        // logged, so the failure is remembered as well as the result.
        EXPECT_EQ (device->XgetGenericControlDeviceParameter(), nullptr);
        EXPECT_EQ (device->XgetGenericControlDeviceParameter(), nullptr);
        EXPECT_EQ (device->XgetGenericControlDeviceParamDescription(), nullptr);
        EXPECT_EQ (log.XcountLines (XLogLevelWarning, "XDanteDevice::XgetGenericControlDeviceParameter: " + reason), 1) << log.XgetText();
        EXPECT_EQ (log.XcountAllLines (XLogLevelError), 0) << log.XgetText();
    }

    Array<XPhysicalDevice*> units;
    struct Case { const char* ip; bool pushed; const char* message; int warnings; };
    // The row without an address has to come first. One device serves both rows and the address is
    // not cleared between them, so after the second row there would be something to control.
    const Case cases[] = {
        { "", true, "before", 0 },   // no control address: nothing to control
        { "10.0.0.7", false, nullptr, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ip);
        if (String (c.ip).isNotEmpty())
            device->XsetControlDeviceID (c.ip);

        XLogCapture log (XLogLevelWarning);
        String message ("before");
        EXPECT_EQ (device->XpushProjectToPhysicalDevice (units, false, false, message), c.pushed);
        // The reason goes on a new line after the text already there; a push that appends must not
        // overwrite what earlier steps reported.
        EXPECT_EQ (message, c.message != nullptr ? String (c.message) : "before\n" + reason) << "added to what was said";
        EXPECT_EQ (log.XcountLines (XLogLevelWarning, "XDanteDevice::XpushProjectToPhysicalDevice: " + reason), c.warnings) << log.XgetText();
        // Counts the phrase whichever method logged it, so a push that repeated the set-up warning
        // next to its own would give 2 instead of 1.
        EXPECT_EQ (log.XcountLinesContaining ("is not available"), c.warnings) << log.XgetText();
    }
}

// A device of an official Lua driver that the catalogue lists but that is not installed here (no
// cache file, so no script): its controls cannot reach it. Its push, which a designer's panel
// makes on the message thread (as every test body of this program is), says which driver is
// missing and what is needed, and fails, rather than registering nothing and passing; without a
// control address there is nothing to control and the push passes.
TEST_F (XDanteDeviceTest, ADeviceWhoseLuaDriverIsNotInstalledSaysSoAndFailsItsPush)
{
    // Pins down the starting point: the driver is known to the library but has no cached file.
    // Were it unknown, or installed, the push would be taking another path than the one meant
    // here.
    const auto listed = manager().XgetLuaDeviceDriverDefinition ((unsigned int) C_officialDriverID);
    ASSERT_NE (listed, nullptr);
    ASSERT_FALSE (listed->XisDriverCached());

    const String reason ("Lua driver 4000001 of the device \"Amp Rack\" (Official) is not installed: its driver file (Lua_4000001.xml) "
                         "in the Lua driver cache is needed to control the device.");
    struct Case { const char* ip; bool pushed; bool failed; };
    const Case cases[] = {
        { "", true, false },
        { "10.0.0.8", false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ip);
        korveltest::ScopedLuaDrivers drivers;
        // A new device for each row, so the row without an address does not depend on its place in
        // the table.
        auto device = xmake (C_officialDriverID);
        ASSERT_NE (dynamic_cast<XDanteLuaDevice*> (device.get()), nullptr);
        device->XsetName ("Amp Rack");
        if (String (c.ip).isNotEmpty())
            device->XsetControlDeviceID (c.ip);

        Array<XPhysicalDevice*> units;
        XLogCapture log (XLogLevelWarning);
        String message ("before");
        EXPECT_EQ (device->XpushProjectToPhysicalDevice (units, false, false, message), c.pushed);
        EXPECT_EQ (message, c.failed ? "before\n" + reason : String ("before")) << "added to what was said";
        EXPECT_EQ (log.XcountLines (XLogLevelWarning, "XDanteDevice::XpushProjectToPhysicalDevice: " + reason), c.failed ? 1 : 0)
            << log.XgetText();
        // A driver that is not installed is reported as a warning; no error may be logged along
        // with it.
        EXPECT_EQ (log.XcountAllLines (XLogLevelError), 0) << log.XgetText();
        // Asks for the address of the second row in both rows: the failed push must not leave a
        // processor behind, and the one without an address has no reason to make any.
        EXPECT_EQ (drivers.manager().XgetDeviceDriverProcessor ("10.0.0.8"), nullptr) << "no driver runs for the address";
    }
}

// The same model once the user's custom protocol file carries its protocol: the device takes its
// attributes from it and its push registers the control address with it, with no warning.
TEST_F (XDanteDeviceTest, ACustomProtocolFileThatCarriesTheModelsProtocolLetsTheDeviceBeControlled)
{
    folder.XwriteFile ("ConfigXML/CustomGenericProtocolConf.xml",
                       "<?xml version=\"1.0\"?><KORVEL><KORVEL_HEADER XML_TYPE=\"4\"/><LIBRARY>"
                       "<DEFINITION ID=\"2000201\" NAME=\"DspProtocol\" TRANSPORT=\"0\" REMOTE_PORT=\"4003\">"
                       "<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"12\" NAME=\"Room\" DEFAULT=\"Stage\"/></DEFINITION>"
                       "</LIBRARY></KORVEL>");
    // The libraries were loaded before the file existed. They are emptied and loaded again so that
    // protocol 2000201 is found, and the device is made only after that.
    manager().XcleanupLibraries();
    xinitLibraries();
    ASSERT_NE (dynamic_cast<const XGenericProtocolDefinition*> (manager().XgetDefinition ((unsigned int) C_unheldProtocolID).get()), nullptr);

    korveltest::RunningGenericService service (false);
    XLogCapture log (XLogLevelWarning);
    auto device = xmake (C_unheldProtocolModelID);
    ASSERT_NE (device, nullptr);
    auto* attributes = device->XgetGenericControlDeviceParameter();
    ASSERT_NE (attributes, nullptr);
    String room;
    EXPECT_TRUE (attributes->XreadDeviceAttr (0, room));
    // The value comes from the DEFAULT attribute written in the file above, so the device has read
    // this definition and not merely stopped warning.
    EXPECT_EQ (room, String ("Stage"));

    device->XsetControlDeviceID ("10.0.0.7");
    Array<XPhysicalDevice*> units;
    String message;
    EXPECT_TRUE (device->XpushProjectToPhysicalDevice (units, false, false, message)) << message;
    EXPECT_TRUE (message.isEmpty()) << message;

    // The address carries the file's protocol: another on its port is refused.
    const auto other = korveltest::readGenericProtocol ("<DEFINITION TRANSPORT=\"0\" REMOTE_PORT=\"4003\"/>");
    String taken;
    // The refusal proves that the push filed something: the address would otherwise have been free
    // for this description. Port 4003 is the one the file gives, so both claim the same endpoint.
    EXPECT_FALSE (service.service.XregisterGenericProtocolProcessing ("10.0.0.7", other.get(), nullptr, taken));
    // The capture was opened before the device was made, so this covers its set-up as well as its
    // push.
    EXPECT_EQ (log.XcountLinesContaining ("is not available"), 0) << log.XgetText();
}

//==============================================================================
TEST_F (XDanteDeviceTest, DeviceAttributesComeFromTheProtocolOrDriverOfTheModel)
{
    struct Case { KorvelObjectID model; int attributes; const char* first; };
    // The counts cover three sources: a generic protocol with two attributes, a Lua driver with
    // one, and two models that have none. For the last two the result is null, not an empty set.
    for (const Case c : { Case { C_thirdPartyID, 2, "Hall" }, Case { C_customDriverID, 1, "Lobby" }, Case { C_ipModelID, 0, "" },
                          Case { C_genericDanteID, 0, "" } })
    {
        auto device = xmake (c.model);
        auto* attributes = device->XgetGenericControlDeviceParameter();
        const auto* descriptions = device->XgetGenericControlDeviceParamDescription();

        ASSERT_EQ (attributes != nullptr, c.attributes > 0) << c.model;
        // The address must be the same on a second request; a set made anew would lose values that
        // were changed in the first.
        EXPECT_EQ (device->XgetGenericControlDeviceParameter(), attributes) << "made once";
        EXPECT_EQ (descriptions != nullptr ? descriptions->size() : 0, c.attributes) << c.model;
        if (attributes == nullptr)
            continue;

        EXPECT_EQ ((int) attributes->XgetNumberOfDeviceAttributers(), c.attributes);
        String first;
        EXPECT_TRUE (attributes->XreadDeviceAttr (0, first));
        EXPECT_EQ (first, c.first);
    }

    auto device = xmake (C_thirdPartyID);
    unsigned char channel = 0;
    // The type of the variable has to fit the attribute: the first one is read as text, this one
    // as a single byte.
    ASSERT_TRUE (device->XgetGenericControlDeviceParameter()->XreadDeviceAttr (1, channel));
    EXPECT_EQ (channel, 7) << "the description with a negative ID is dropped";
}

TEST_F (XDanteDeviceTest, TheElementKeepsTheDeviceAttributes)
{
    auto device = xmake (C_thirdPartyID);
    device->XsetName ("Amp 1");
    device->XsetNumOfDanteInputOutput (1, 2, 2);
    // The value contains an ampersand and quotation marks, which would break the attribute if
    // written as they are. They have to be escaped on writing and restored on reading.
    ASSERT_TRUE (device->XgetGenericControlDeviceParameter()->XreplaceDeviceAttr (0, String ("Foyer & \"Bar\"")));

    const String text = XModelTest::xwriteToText (*device);
    EXPECT_TRUE (text.startsWith ("\n<DANTE_DEVICE DEF_ID=\"950000\""));
    EXPECT_TRUE (text.endsWith ("\n</DANTE_DEVICE>"));
    EXPECT_TRUE (text.contains ("<DEV_ATTR  T=\"12\" V=\"Foyer &amp; &quot;Bar&quot;\">"));

    String error;
    const auto element = XXMLReader::XparseText (text, error);
    ASSERT_NE (element, nullptr) << error;
    EXPECT_EQ (element->getNumChildElements() > 0, true);

    // A new device starts with the model's default "Hall", so finding the changed text in it
    // afterwards shows that it came from the element.
    auto copy = xmake (C_thirdPartyID);
    ASSERT_TRUE (copy->XloadXML (element.get()));
    EXPECT_EQ (copy->XgetComponentName(), String ("Amp 1"));
    // The point counts travel in the element too: 1 interface, 2 inputs and 2 outputs are restored
    // without setting them on the copy.
    EXPECT_EQ (xdantePoints (*copy), "1/2/2");
    String zone;
    unsigned char channel = 0;
    ASSERT_TRUE (copy->XgetGenericControlDeviceParameter()->XreadDeviceAttr (0, zone));
    ASSERT_TRUE (copy->XgetGenericControlDeviceParameter()->XreadDeviceAttr (1, channel));
    EXPECT_EQ (zone, String ("Foyer & \"Bar\""));
    // The second attribute was not changed before writing, and loading the first must not disturb
    // it.
    EXPECT_EQ (channel, 7);

    // A model without attributes writes none and reads without them.
    auto plain = xmake (C_genericDanteID);
    const String plainText = XModelTest::xwriteToText (*plain);
    EXPECT_FALSE (plainText.contains ("DEV_ATTR"));
    const auto plainElement = XXMLReader::XparseText (plainText, error);
    ASSERT_NE (plainElement, nullptr) << error;
    EXPECT_TRUE (xmake (C_genericDanteID)->XloadXML (plainElement.get()));
}
