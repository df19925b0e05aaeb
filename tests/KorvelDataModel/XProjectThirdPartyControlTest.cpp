/*
 * Checks how 3rd-party control entries are addressed, written as text, bound to devices, sorted
 * and stored, and how the web-server container makes pages and page editors. A test describes a
 * parameter with plain numbers, the helpers turn these into a parameter ID, and the fixture puts
 * an entry with that ID into a table of its own. The test then drives the table or the entry and
 * compares results, messages, text and child counts. Objects come from XBaseObject::XcreateObject
 * by numeric ID, and a dynamic_cast confirms their type. The web-server tests also use the shared
 * record behind xeditors(), and open a ScopedEditors scope before they ask for editors.
 */
#include "KorvelDataModel/KorvelContainer/XProjectThirdPartyControlContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectWebServerContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelWebContainer.h"
#include "KorvelDataModel/XModelTestClasses.h"
#include "KorvelDataModel/XProjectListTestSupport.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XLiteral.h"

#include <gtest/gtest.h>

// The 3rd-party control table and its entries (elements, translator lines, the add, remove and
// rename rules, binding and the editor's orders) and the web-server container.
using namespace XProjectListTest;

namespace
{
    // Keep the field order: the tests fill this struct by position. { 12, "Eq", 4, 3, 0, 1, 9, 0 }
    // reads as device 12, module "Eq", module ID 4, type 3, channel 0, aux 1, param 9, physical 0.
    // The defaults form one complete address, so a test changes just the fields it is about.
    struct ThirdPartyAddress
    {
        uint16 device = 3;
        String module = "MixA";
        uint16 moduleID = 12;
        uint8 type = 2, channel = 1, aux = 0, param = 5;
        // 0 here is written as twelve zeros in a translator line; the binding test presets other
        // values to see whether they survive.
        uint64 physical = 0;
    };

    // Fills an ID the caller owns. The device type is the same for every address, so two IDs made
    // here differ only by the fields of the struct.
    void xfillThirdPartyAddress (XDSPKorvelParameterID& id, const ThirdPartyAddress& a)
    {
        id.XsetDSPDeviceType (KorvelDSPTypeTaldor);
        id.XsetDeviceProjectPermID (a.device);
        id.XsetModuleDefinitionName (a.module);
        id.XsetModulePermID (a.moduleID);
        id.XsetDSPModType (a.type);
        id.XsetDSPChannelID (a.channel);
        id.XsetDSPAuxID (a.aux);
        id.XsetDSPParamID (a.param);
        id.XsetDevicePhysicalID (a.physical);
    }

    // Callers mostly use the result as a temporary and pass its get(). It dies at the end of that
    // statement, so nothing may rely on the pointer afterwards.
    std::unique_ptr<XDSPKorvelParameterID> xthirdPartyAddress (const ThirdPartyAddress& a)
    {
        auto id = std::make_unique<XDSPKorvelParameterID>();
        xfillThirdPartyAddress (*id, a);
        return id;
    }

    // Puts the arguments into the line as they are. The caller has to escape and pad controlName,
    // escape the module and give the device as finished hex digits; otherwise the expected text
    // would hide the very rules under test.
    String xtranslatorLine (const String& controlName, const char* device, const String& module, int type, int moduleID, int channel, int aux,
                  int param, int precision)
    {
        return "<DSP CONTROL_ID=\"" + controlName + "\" DEV=\"0x" + device + "\" NAME=\"" + module + "\" MT=\"" + String (type)
               + "\" MOD=\"" + String (moduleID) + "\" CH=\"" + String (channel) + "\" AUX=\"" + String (aux) + "\" PARAM=\""
               + String (param) + "\" PRECISION=\"" + String (precision) + "\"></DSP>\n";
    }

    // GoogleTest builds a new fixture for each test, so every test starts with its own table and
    // no entries from another one.
    class XThirdPartyFixture : public testing::Test
    {
    protected:
        XThirdPartyFixture()
            : table (dynamic_cast<XProjectThirdPartyControlContainer*> (XBaseObject::XcreateObject (130016, nullptr, nullptr)))
        {
        }

        // A fatal failure here keeps the test body from running, so the bodies use the table
        // without checking it again.
        void SetUp() override    { ASSERT_NE (table, nullptr); }

        // Puts an entry straight into the table without asking XaddControlParameterOkay, so a test
        // can set up addresses that the add rule would refuse. The returned pointer is for looking
        // at the entry; the tests never delete it.
        XProjectThirdPartyControlComponent* add (const String& name, const ThirdPartyAddress& a, int precision = 0,
                                                 KorvelObjectID id = XProjectThirdPartyControlComponent::C_objectID)
        {
            auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (XBaseObject::XcreateObject (id, table.get(), nullptr));
            EXPECT_NE (entry, nullptr);
            entry->XsetName (name);
            // The temporary ID is gone after this line, yet tests read the entry's ID later, so
            // they depend on the entry holding the values itself.
            entry->XsetParameterIDData (xthirdPartyAddress (a).get());
            entry->XsetPrecision (precision);
            table->XaddChild (entry);
            return entry;
        }

        std::unique_ptr<XProjectThirdPartyControlContainer> table;
    };
}

//==============================================================================
// Translator lines byte for byte: the name padded to 32 characters, a longer one whole; the
// device ID in twelve hex digits or all of them; the name and the module name escaped, so that
// the line still reads as one element whose attributes are the texts.
TEST_F (XThirdPartyFixture, TranslatorLines)
{
    // The name and the address are raw, as a user would give them; expected holds the escaped and
    // padded form.
    struct Case
    {
        const char* what;
        String name;
        ThirdPartyAddress address;
        int precision;
        String expected;
    };

    const String longName ("A name of forty characters, all of them.");
    // Guards the literal: the case shows something only while the name is longer than the 32
    // characters of padding.
    ASSERT_EQ (longName.length(), 40);
    ThirdPartyAddress wide;
    // Its leading zero digit is dropped, which leaves fifteen digits, 123456789ABCDEF. Twelve
    // digits is therefore a least width and not a limit.
    wide.physical = 0x0123456789ABCDEFULL;
    wide.module = "Gate<2>";
    ThirdPartyAddress status;
    // 255 and 65535 are the largest values of the uint8 and uint16 fields, so this row would show
    // a number that was cut or given a sign on its way into the text.
    status.type = 255; status.channel = 200; status.aux = 7; status.param = 255; status.moduleID = 65535; status.physical = 0x12AB;

    // Padding counts the characters of the raw name, before escaping: a"b<c>&d has 8, so 24 spaces
    // follow although its escaped form is much longer. A precision of -1 is written as it stands.
    const Case cases[] {
        { "Gain padded to 32", "Gain", ThirdPartyAddress { 3, "MixA", 12, 2, 1, 0, 5, 0x12AB }, 2,
          xtranslatorLine ("Gain" + String::repeatedString (" ", 28), "0000000012AB", "MixA", 2, 12, 1, 0, 5, 2) },
        { "40 characters whole", longName, ThirdPartyAddress {}, -1, xtranslatorLine (longName, "000000000000", "MixA", 2, 12, 1, 0, 5, -1) },
        { "an ID above 48 bits, escaped module", "Gate", wide, 0,
          xtranslatorLine ("Gate" + String::repeatedString (" ", 28), "123456789ABCDEF", "Gate&lt;2&gt;", 2, 12, 1, 0, 5, 0) },
        { "the largest numbers", "x", status, 3,
          xtranslatorLine ("x" + String::repeatedString (" ", 31), "0000000012AB", "MixA", 255, 65535, 200, 7, 255, 3) },
        { "a name with quotes and markup", "a\"b<c>&d", ThirdPartyAddress {}, 0,
          xtranslatorLine ("a&quot;b&lt;c&gt;&amp;d" + String::repeatedString (" ", 24), "000000000000", "MixA", 2, 12, 1, 0, 5, 0) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto* entry = add (c.name, c.address, c.precision);
        EXPECT_EQ (entry->XgenerateThirdPartyConfigLine(), c.expected);

        const File file = File::createTempFile ("line");
        {
            // The inner scope closes the stream, which flushes its buffer, before the file is read
            // back below.
            FileOutputStream stream (file);
            EXPECT_TRUE (entry->XgenerateThirdPartyConfigFile (stream));
        }
        EXPECT_EQ (file.loadFileAsString(), c.expected);

        // The line is one element whose attributes give back the texts.
        const auto element = XModelTest::xparse (c.expected);
        ASSERT_NE (element, nullptr);
        // Both sides are trimmed at the end because the attribute still carries the padding.
        EXPECT_EQ (element->getStringAttribute ("CONTROL_ID").trimEnd(), c.name.trimEnd());
        EXPECT_EQ (element->getStringAttribute ("NAME"), c.address.module);

        // A write that the stream does not take has to come back as false, so the caller can tell
        // a failed export from a finished one.
        XModelTest::XFailingStream refused (file, 0);
        EXPECT_FALSE (entry->XgenerateThirdPartyConfigFile (refused));
        file.deleteFile();
        // Takes the entry out again so that each case starts from an empty table.
        table->XremoveChild (entry);
    }
}

// Adding, removing and renaming by parameter address, with their messages.
TEST_F (XThirdPartyFixture, AddRemoveAndRenameFollowTheirRules)
{
    ThirdPartyAddress status;
    // Type 1 alone makes this address refused; the default type 2 is accepted below. A null ID
    // gets the same message, 270.
    status.type = 1;
    ThirdPartyAddress gainAddress;
    ThirdPartyAddress muteAddress;
    muteAddress.param = 6;
    ThirdPartyAddress absent;
    absent.module = "Other";

    // The text "before" acts as a marker: a refusal must replace it, while a success must leave it
    // alone.
    String message ("before");
    EXPECT_FALSE (table->XaddControlParameterOkay (xthirdPartyAddress (status).get(), message));
    EXPECT_EQ (message, XLiteral::XgetString (270));
    message = "before";
    EXPECT_FALSE (table->XaddControlParameterOkay (nullptr, message));
    EXPECT_EQ (message, XLiteral::XgetString (270));
    message = "before";
    EXPECT_TRUE (table->XaddControlParameterOkay (xthirdPartyAddress (gainAddress).get(), message));
    EXPECT_EQ (message, String ("before"));

    auto* gain = add ("Gain", gainAddress);
    add ("Mute", muteAddress);
    EXPECT_FALSE (table->XaddControlParameterOkay (xthirdPartyAddress (gainAddress).get(), message));
    EXPECT_EQ (message, XLiteral::XgetString (271));
    // Two entries, both from add(): the accepted question above added nothing, and neither did the
    // refused one. XaddControlParameterOkay answers but does not insert.
    EXPECT_EQ (table->XgetNumberOfChild(), 2);

    // A messageID of 0 means that the message must still be "before". nameAfter is the name of the
    // gain entry after the call, also in the row that addresses another parameter.
    struct Case
    {
        const char* what;
        ThirdPartyAddress address;
        String newName;
        bool result;
        int messageID;
        const char* nameAfter;
    };

    // The rows run in order on the same entry. The successful change to "Level" has to stay last,
    // because the rows before it expect the name "Gain". Giving an entry the name it already has
    // succeeds and does not count as a clash with itself.
    const Case cases[] {
        { "its own name", gainAddress, "Gain", true, 0, "Gain" },
        { "another entry's name", gainAddress, "Mute", false, 275, "Gain" },
        { "the empty name", gainAddress, "", false, 274, "Gain" },
        { "a parameter the table lacks", absent, "Level", false, 273, "Gain" },
        { "a free name", gainAddress, "Level", true, 0, "Level" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        message = "before";
        EXPECT_EQ (table->XrenameControlObjectName (xthirdPartyAddress (c.address).get(), c.newName, message), c.result);
        EXPECT_EQ (message, c.messageID == 0 ? String ("before") : XLiteral::XgetString (c.messageID));
        EXPECT_EQ (gain->XgetComponentName(), String (c.nameAfter));
    }

    message.clear();
    EXPECT_FALSE (table->XremoveControlParameter (xthirdPartyAddress (absent).get(), message));
    EXPECT_EQ (message, XLiteral::XgetString (272));
    EXPECT_EQ (table->XgetNumberOfChild(), 2);

    // Clears the modified mark that the earlier adds and the rename may have left, so that the
    // check below sees the mark of the removal itself.
    table->XpropagateChildModifiedState (false);
    message.clear();
    EXPECT_TRUE (table->XremoveControlParameter (xthirdPartyAddress (gainAddress).get(), message));
    EXPECT_EQ (message, String());
    EXPECT_EQ (table->XgetNumberOfChild(), 1);
    EXPECT_TRUE (table->XisModified());
    // The same address was refused with message 271 while its entry existed; removing the entry
    // frees it.
    EXPECT_TRUE (table->XaddControlParameterOkay (xthirdPartyAddress (gainAddress).get(), message));
}

// Binding: each entry takes the physical ID its device maps to; device 0 or an unmapped device
// fails, and the table stops there, leaving the later entries as they were.
TEST_F (XThirdPartyFixture, BindingToPhysicalDevices)
{
    ThirdPartyAddress first, unmapped, last;
    first.device = 3;
    // The presets 77 here and 88 below differ from every mapped value, so an entry that binding
    // did not reach can be recognised.
    unmapped.device = 9; unmapped.param = 1; unmapped.physical = 77;
    last.device = 3; last.param = 2; last.physical = 88;
    auto* a = add ("A", first);
    auto* b = add ("B", unmapped);
    auto* c = add ("C", last);

    XDeviceIDMap map;
    map.set (3, 0x0A0B0C0D0E0FLL);
    // Device 3 is mapped and device 9 is not: A is bound, B fails, and C keeps 88 although its own
    // device 3 has a mapping. A false result can thus leave the table partly bound.
    EXPECT_FALSE (table->Xcompile3rdPartyControlContainer (map));
    EXPECT_EQ (a->XgetParameterIDObject()->XgetDevicePhysicalID(), 0x0A0B0C0D0E0FULL);
    EXPECT_EQ (b->XgetParameterIDObject()->XgetDevicePhysicalID(), 77u);
    EXPECT_EQ (c->XgetParameterIDObject()->XgetDevicePhysicalID(), 88u);

    map.set (9, 5);
    // With device 9 mapped, a second run over the same table goes through to C, so binding can be
    // repeated after a failure.
    EXPECT_TRUE (table->Xcompile3rdPartyControlContainer (map));
    EXPECT_EQ (b->XgetParameterIDObject()->XgetDevicePhysicalID(), 5u);
    EXPECT_EQ (c->XgetParameterIDObject()->XgetDevicePhysicalID(), 0x0A0B0C0D0E0FULL);

    ThirdPartyAddress none;
    none.device = 0;
    none.physical = 4;
    auto* d = add ("D", none);
    // Even with an entry for key 0 in the map the call fails and the preset 4 stays, so device 0
    // is refused for itself and not for want of a mapping.
    map.set (0, 6);
    EXPECT_FALSE (d->XcompileComponent (map));
    EXPECT_EQ (d->XgetParameterIDObject()->XgetDevicePhysicalID(), 4u);
}

// The editor's orders: by device project ID (3 before 12), by name (upper case first); what the
// list held takes part and equal entries go after their equals.
TEST_F (XThirdPartyFixture, TheEditorsOrders)
{
    ThirdPartyAddress twelve, three, threeAgain;
    twelve.device = 12;
    three.device = 3; three.param = 1;
    threeAgain.device = 3; threeAgain.param = 2;
    // The order of the adds matters: "Zone" and "Bass" share device 3, and "Zone" comes first in
    // the device list because it was added first.
    auto* lower = add ("gain", twelve);
    auto* upper = add ("Zone", three);
    auto* again = add ("Bass", threeAgain);

    Array<XProjectThirdPartyControlComponent*> byDevice;
    table->Xfill3rdPartyControlList (byDevice, false);
    // The IDs compare as numbers; as text "12" would come before "3".
    EXPECT_EQ (byDevice, (Array<XProjectThirdPartyControlComponent*> { upper, again, lower }));

    // The list starts with one entry to show that filling neither clears it nor drops duplicates:
    // "Zone" appears twice in the result. "Bass", "Zone", "gain" is the order because 'Z' sorts
    // before 'g'.
    Array<XProjectThirdPartyControlComponent*> byName { upper };
    table->Xfill3rdPartyControlList (byName, true);
    EXPECT_EQ (byName, (Array<XProjectThirdPartyControlComponent*> { again, upper, upper, lower }));

    // A null on either side compares as equal, so the comparators can be handed one without
    // failing.
    EXPECT_EQ (X3rdPartyDeviceComparator::compareElements (nullptr, lower), 0);
    EXPECT_EQ (X3rdPartyNameComparator::compareElements (lower, nullptr), 0);
}

//==============================================================================
// A THIRD_PARTY_CONTROL element written, read into a new table and written again is the same
// text; an entry without PRECISION reads 0; both IDs make an entry; a clone has the address and
// the precision.
TEST_F (XThirdPartyFixture, TheTableReadsBackWhatItWroteAndEntriesClone)
{
    ThirdPartyAddress bound;
    bound.physical = 0x12AB;
    // Quotes and angle brackets in the module name make the round trip depend on escaping when
    // writing and unescaping when reading.
    bound.module = "Mix \"A\" <1>";
    add ("Gain", bound, 2);
    add ("a<b&\"c\"", ThirdPartyAddress { 12, "Eq", 4, 3, 0, 1, 9, 0 }, -3, 114000);

    const String text = XModelTest::xwriteToText (*table);
    EXPECT_TRUE (text.startsWith ("\n<THIRD_PARTY_CONTROL DEF_ID=\"130016\"")) << text;
    EXPECT_TRUE (text.endsWith ("\n</THIRD_PARTY_CONTROL_OBJECT>\n</THIRD_PARTY_CONTROL>")) << text;
    // The physical ID is decimal in the element, 0x12AB being 4779, whereas the translator line
    // writes the same ID in hex.
    EXPECT_TRUE (text.contains (" PRECISION=\"2\" DSP_TYPE=\"1\" MN=\"Mix &quot;A&quot; &lt;1&gt;\" MID=\"12\" DEVICE_PHYSICAL_ID=\"4779\""
                                " DEVICE_PERM_ID=\"3\" MT=\"2\" C=\"1\" A=\"0\" P=\"5\">\n</THIRD_PARTY_CONTROL_OBJECT>")) << text;

    std::unique_ptr<XProjectThirdPartyControlContainer> copy (
        dynamic_cast<XProjectThirdPartyControlContainer*> (XBaseObject::XcreateObject (130016, nullptr, nullptr)));
    ASSERT_NE (copy, nullptr);
    // A second ID, 78104, also makes a table.
    std::unique_ptr<XBaseObject> byOtherID (XBaseObject::XcreateObject (78104, nullptr, nullptr));
    EXPECT_NE (dynamic_cast<XProjectThirdPartyControlContainer*> (byOtherID.get()), nullptr);
    const auto source = XModelTest::xparse (text);
    ASSERT_TRUE (copy->XloadXML (source.get()));
    ASSERT_EQ (copy->XgetNumberOfChild(), 2);
    // Comparing the whole text covers both entries, their order and every attribute written,
    // including the negative precision of the second.
    EXPECT_EQ (XModelTest::xwriteToText (*copy), text);
    auto* read = dynamic_cast<XProjectThirdPartyControlComponent*> (copy->XgetAllChildrenArray()[0]);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->XgetPrecision(), 2);
    EXPECT_EQ (read->XgetParameterIDObject()->XgetModuleDefinitionName(), bound.module);
    EXPECT_TRUE (read->XgetParameterIDObject()->XisTheSame (xthirdPartyAddress (bound).get()));

    std::unique_ptr<XProjectThirdPartyControlComponent> bare (
        dynamic_cast<XProjectThirdPartyControlComponent*> (XBaseObject::XcreateObject (114000, nullptr, nullptr)));
    ASSERT_NE (bare, nullptr);
    // Sets a value other than 0 first, so the 0 read afterwards must come from loading the element
    // and not from a new object's default.
    bare->XsetPrecision (9);
    const auto withoutPrecision = XModelTest::xparse ("<THIRD_PARTY_CONTROL_OBJECT DEF_ID=\"114000\" NAME=\"N\" MN=\"MixA\" MT=\"2\"/>");
    ASSERT_TRUE (bare->XloadXML (withoutPrecision.get()));
    EXPECT_EQ (bare->XgetPrecision(), 0);

    // The copy goes from the object called to the argument: bare, just loaded as "N" with
    // precision 0, takes over the values of read.
    read->XobjectClone (bare.get(), false);
    EXPECT_EQ (bare->XgetPrecision(), 2);
    EXPECT_EQ (bare->XgetComponentName(), String ("Gain"));
    EXPECT_TRUE (bare->XgetParameterIDObject()->XisTheSame (read->XgetParameterIDObject()));
    EXPECT_EQ (bare->XgetParameterIDObject()->XgetDevicePhysicalID(), 0x12ABu);

    XModelTest::XTestLeaf other;
    // The capture has to exist before the call whose log line it is to hold. A target of another
    // class brings an error line.
    XLogCapture log;
    read->XobjectClone (&other, false);
    EXPECT_TRUE (log.XgetText().contains ("XProjectThirdPartyControlComponent::XobjectClone: Invalid object type!"));
}

// The 3rd-party control editor: panel type 0, the table as its data; false when none is made.
TEST_F (XThirdPartyFixture, TheEditorIsMadeWithTheTable)
{
    xcheckSingleEditor (*table, XProjectThirdPartyControlContainer::C_editorObjectID, KorvelEditingPanelSingle);
    EXPECT_EQ ((int) table->XgetComponentTreeType(), 0);
}

//==============================================================================
// The web server: its default page, one editor per page in child order, the editor of one
// child, and its element read back with the pages in order.
TEST (XProjectWebServerTest, PagesEditorsAndElement)
{
    std::unique_ptr<XProjectWebServerContainer> web (
        dynamic_cast<XProjectWebServerContainer*> (XBaseObject::XcreateObject (130014, nullptr, nullptr)));
    ASSERT_NE (web, nullptr);

    {
        const ScopedEditors editors ({ XProjectWebServerContainer::C_pageEditorObjectID });
        XModelTest::XTestLeaf owner;
        Array<XBaseObject*> made;
        // Starts as the single type so that the change to multi-page shows. A server without pages
        // still succeeds and returns an empty list.
        auto type = KorvelEditingPanelSingle;
        EXPECT_TRUE (web->XcreateObjectEditor (&owner, type, made));
        EXPECT_EQ (type, KorvelEditingPanelMultiPage);
        EXPECT_TRUE (made.isEmpty());
    }

    auto* first = web->XcreateDefaultChild();
    ASSERT_NE (dynamic_cast<XControlPanelWebContainer*> (first), nullptr);
    // The new page already has its parent: XcreateDefaultChild adds it to the server itself, and
    // the caller must not add it again.
    EXPECT_EQ (first->XgetParent(), static_cast<XBaseObject*> (web.get()));
    for (const char* name : { "Lobby", "Hall" })
    {
        auto* page = web->XcreateDefaultChild();
        ASSERT_NE (page, nullptr);
        // Distinct names let the order be checked after reading back; the first page keeps its
        // default name.
        dynamic_cast<XNamedComponent*> (page)->XreplaceName (name);
    }
    ASSERT_EQ (web->XgetNumberOfChild(), 3);

    {
        const ScopedEditors editors ({ XProjectWebServerContainer::C_pageEditorObjectID });
        XModelTest::XTestLeaf owner;
        Array<XBaseObject*> made;
        auto type = KorvelEditingPanelSingle;
        EXPECT_TRUE (web->XcreateObjectEditor (&owner, type, made));
        ASSERT_EQ (made.size(), 3);
        for (int i = 0; i < 3; ++i)
        {
            // Indexing from 0 counts on the record holding nothing from before this scope. Each
            // record pairs the editor's object ID with the address of the page it was made for.
            EXPECT_EQ (xeditors().made[(size_t) i].first, 220013);
            EXPECT_EQ (xeditors().made[(size_t) i].second, static_cast<const void*> (web->XgetAllChildrenArray()[i]));
            // The editors come back as raw pointers that belong to the caller, so the test deletes
            // them.
            delete made[i];
        }

        // This editor belongs to the caller too, hence the unique_ptr. Its record is the latest
        // one, which the check below reads with back().
        std::unique_ptr<XBaseObject> single (web->XcreateObjectEditorForChild (&owner, web->XgetAllChildrenArray()[1]));
        EXPECT_NE (single, nullptr);
        EXPECT_EQ (xeditors().made.back().second, static_cast<const void*> (web->XgetAllChildrenArray()[1]));

        XLogCapture log;
        // The owner is a valid object but no page of this server. It and the null child each give
        // a null result and one error line, so the count below is 2.
        EXPECT_EQ (web->XcreateObjectEditorForChild (&owner, &owner), nullptr);
        EXPECT_EQ (web->XcreateObjectEditorForChild (&owner, nullptr), nullptr);
        EXPECT_EQ (log.XcountErrorLines ("XProjectWebServerContainer->XcreateObjectEditorForChild: Child not found!"), 2);
    }

    const String text = XModelTest::xwriteToText (*web);
    EXPECT_TRUE (text.startsWith ("\n<WEB_SERVER DEF_ID=\"130014\"")) << text;
    EXPECT_TRUE (text.endsWith ("\n</WEB_SERVER>")) << text;

    std::unique_ptr<XProjectWebServerContainer> copy (
        dynamic_cast<XProjectWebServerContainer*> (XBaseObject::XcreateObject (130014, nullptr, nullptr)));
    const auto source = XModelTest::xparse (text);
    ASSERT_TRUE (copy->XloadXML (source.get()));
    ASSERT_EQ (copy->XgetNumberOfChild(), 3);
    EXPECT_EQ (XModelTest::xwriteToText (*copy), text);
    // Index 0 is the page with the default name, so the named pages begin at 1.
    EXPECT_EQ (dynamic_cast<XNamedComponent*> (copy->XgetAllChildrenArray()[1])->XgetComponentName(), String ("Lobby"));
    EXPECT_EQ (dynamic_cast<XNamedComponent*> (copy->XgetAllChildrenArray()[2])->XgetComponentName(), String ("Hall"));

    // A child element of another kind is refused, not read as a page.
    const auto foreign = XModelTest::xparse ("<WEB_SERVER DEF_ID=\"130014\"><WEB_PANEL DEF_ID=\"130017\" NAME=\"x\"/></WEB_SERVER>");
    std::unique_ptr<XProjectWebServerContainer> refused (
        dynamic_cast<XProjectWebServerContainer*> (XBaseObject::XcreateObject (130014, nullptr, nullptr)));
    XLogCapture log;
    // One child of the wrong kind fails the whole load, and the server ends up with no pages.
    EXPECT_FALSE (refused->XloadXML (foreign.get()));
    EXPECT_EQ (refused->XgetNumberOfChild(), 0);
}

// Without a web panel from the factory the default child is logged and nothing is added.
TEST (XProjectWebServerTest, NoDefaultPageWithoutTheFactory)
{
    std::unique_ptr<XProjectWebServerContainer> web (
        dynamic_cast<XProjectWebServerContainer*> (XBaseObject::XcreateObject (130014, nullptr, nullptr)));
    ASSERT_NE (web, nullptr);
    const ScopedEditors noPages ({ XProjectWebServerContainer::C_webPanelObjectID });
    // Turns off making for the ID listed in the scope above, so the server itself exists but its
    // request for a page yields nothing.
    xeditors().makes = false;
    XLogCapture log;
    EXPECT_EQ (web->XcreateDefaultChild(), nullptr);
    EXPECT_EQ (web->XgetNumberOfChild(), 0);
    EXPECT_EQ (log.XcountErrorLines ("XProjectWebServerContainer::XcreateDefaultChild: Error creating child web panel"), 1);
}
