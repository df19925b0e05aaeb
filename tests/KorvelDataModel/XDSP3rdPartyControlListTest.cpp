#include "KorvelJuceHeader.h"
#include "XDSPTestDefinitions.h"
#include "XModelTestClasses.h"
#include "XModuleValueTestSupport.h"
#include "KorvelDataModel/KorvelDSP/XDSP3rdPartyControlList.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelID/XDSPKorvel3rdPartyControlConfig.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelID/XUniqueName.h"
#include "KorvelUtility/XXMLReader.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

using namespace XModelTest;

namespace
{
    constexpr KorvelObjectID C_thirdModuleID = 6100640;   // parameters 1 (read-only kind) and 2; aux not used
    constexpr KorvelObjectID C_auxModuleID = 6100641;     // the same parameters, addressed with aux

    // Parameter 1: data type 1, toggle, no increment, module type 1 -> flags 5. Parameter 2: the
    // same with module type 0 -> flags 21. Parameter 3 holds a block of bytes (value type 4).
    const char* const C_parameters =
        "<DSP_PARAMETER ID=\"1\" NAME=\"LEVEL\" MODTYPE=\"1\" DUPLICATE_POLICY=\"CHANNEL\" THIRD_TYPE=\"1\" THIRD_TOGGLE=\"TRUE\""
        " THIRD_STRING_TYPE=\"3\" D_MAX=\"120\" D_MIN=\"-800\" PRECISION=\"1\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"GAIN\" MODTYPE=\"0\" DUPLICATE_POLICY=\"CHANNEL\" THIRD_TYPE=\"1\" THIRD_TOGGLE=\"TRUE\""
        " D_MAX=\"10\" D_MIN=\"0\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"TABLE\" MODTYPE=\"2\" VT=\"4\" DUPLICATE_POLICY=\"MODULE\" THIRD_INC=\"TRUE\"/>";

    // Both definitions share one parameter block and differ only in ID, NAME and IS_USE_AUX, so a
    // difference between their modules in a listing comes from aux alone. The NAME given here,
    // THIRD, reappears as the second part of the Taldor targets.
    const String C_thirdModuleDefinition = String ("<DEFINITION ID=\"6100640\" NAME=\"THIRD\">") + C_parameters + "</DEFINITION>";
    const String C_auxModuleDefinition = String ("<DEFINITION ID=\"6100641\" NAME=\"THIRDAUX\" IS_USE_AUX=\"TRUE\">")
                                       + C_parameters + "</DEFINITION>";

    // Serves as the fixture's object maker. The two module IDs give a plain compilable component
    // and leave the reference arguments untouched; other IDs go on to the general test maker, so
    // the remaining test objects can still be created.
    XBaseObject* xmakeThirdObject (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        if (id == C_thirdModuleID || id == C_auxModuleID)
            return new XDSPCompilableComponent();
        return xmakeTestObject (id, data, gui, names, ids);
    }

    // The device a module belongs to, as far as the module's requests reach it.
    class XDeviceStandIn : public XNamedComponent
    {
    public:
        bool XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short device, String& name) override
        {
            // Each request becomes one line of text, so a test can compare the order and the
            // arguments of several calls in one go.
            requests.add ("name " + String (device) + " " + name);
            return nameFree;
        }
        int XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short device) override
        {
            requests.add ("count " + String (device));
            return count;
        }
        bool XpropagateParentSet3rdPartyControlConfigRequest (int key, unsigned short device, unsigned short module,
                                                              String& name) override
        {
            // The key is written in hexadecimal without leading zeros: 0x02000001 is recorded as
            // 2000001.
            requests.add ("set " + String::toHexString (key) + " " + String (device) + " " + String (module) + " " + name);
            return true;
        }
        bool XpropagateParentRemove3rdPartyControlConfigRequest (int key, unsigned short device, unsigned short module) override
        {
            requests.add ("remove " + String::toHexString (key) + " " + String (device) + " " + String (module));
            return true;
        }
        // Only calls that report a modification are counted. Resetting a module's state to
        // unmodified leaves the counter as it is.
        void XpropagateParentModifiedState (bool modified) override    { modifiedCalls += modified ? 1 : 0; }

        StringArray requests;
        bool nameFree = true;
        // The answer to the count request. A test sets it just below or at a module's maximum to
        // probe the limit without creating that many entries.
        int count = 0;
        int modifiedCalls = 0;
    };

    // Keys whose order in a 101-slot map is neither their insertion order nor their numeric
    // order: D in slot 2; C and B share slot 6, the one added later first; A in slot 94.
    struct XKeyed { uint8 moduleType, channel, aux, parameter; const char* name; };
    // The fields are in key order, one byte each from the top: { 0, 8, 2, 2 } packs to 0x00080202
    // and { 1, 1, 0, 1 } to 0x01010001. Changing a number here can move an entry to another slot,
    // and then the expected orders have to be worked out again.
    const XKeyed C_insertOrder[] = { { 0, 8, 2, 2, "Cee" }, { 1, 1, 0, 1, "Ay" }, { 1, 0, 0, 1, "Bee" }, { 0, 0, 0, 2, "Dee" } };
    // The slot is the key modulo 101. 0x01000001 is 16777217 and 0x00080202 is 524802, and both
    // leave 6; 0x01010001 is 16842753 and leaves 94. Bee is added after Cee, so it comes first in
    // their common slot.
    const Array<int> C_mapOrder { 0x00000002, 0x01000001, 0x00080202, 0x01010001 };

    // One entry of a configuration image, read back from its bytes.
    struct XImageEntry
    {
        String name;
        int flags = 0, stringType = 0, decimals = 0, multiplier = 0, minimum = 0, maximum = 0;
        int module = 0, channel = 0, aux = 0, parameter = 0;   // Cabrelon records
        String target;                                         // Taldor records
    };

    int xint32 (const unsigned char* at)
    {
        // Numbers are stored with the highest byte first. The bytes are widened to unsigned before
        // the shift, so a set top bit does not overflow a signed int; the final cast brings back
        // the sign, as in FF FF FC E0, which reads as -800.
        return (int) ((uint32) at[0] << 24 | (uint32) at[1] << 16 | (uint32) at[2] << 8 | at[3]);
    }

    // Reads a text field of fixed width. A text that fills the field has no terminating zero, so
    // the width has to end the scan as well.
    String xtext (const unsigned char* at, int width)
    {
        int length = 0;
        while (length < width && at[length] != 0)
            ++length;
        return String::fromUTF8 (reinterpret_cast<const char*> (at), length);
    }

    // Decodes an image independently of the code that wrote it, so a wrong offset or byte order in
    // the writer shows up as a wrong value. The dynamic type of the image selects one of two
    // layouts, which share their first 48 bytes and differ in the width of the leading count and
    // in what follows byte 48.
    std::vector<XImageEntry> xreadImage (XDSPKorvel3rdPartyControlConfig& image)
    {
        unsigned int length = 0;
        const unsigned char* buffer = image.XgetConfigBuffer (length);
        const bool taldor = dynamic_cast<XDSPTaldor3rdPartyControlConfig*> (&image) != nullptr;
        // A Cabrelon image holds up to 100 entries, which one byte can count. A Taldor module may
        // have 1000, which needs two.
        const int countWidth = taldor ? 2 : 1;
        const int entrySize = taldor ? XDSPTaldor3rdPartyControlConfig::C_entrySize : XDSPCabrelon3rdPartyControlConfig::C_entrySize;
        const int count = taldor ? (buffer[0] << 8 | buffer[1]) : buffer[0];

        std::vector<XImageEntry> entries;
        for (int n = 0; n < count; ++n)
        {
            const unsigned char* at = buffer + countWidth + n * entrySize;
            XImageEntry entry;
            entry.name = xtext (at, 33);
            // The flags add up from single bits: 1 for data type 1, 2 for increment, 4 for toggle,
            // and 16 in the parameters here whose module type is not 1. Parameter 2 gives 1 + 4 +
            // 16 = 21, while parameter 1 lacks the 16 and gives 5.
            entry.flags = at[33];
            entry.stringType = at[34];
            entry.decimals = at[35];
            // The 33 bytes of the name and three single bytes take up 36, so the four-byte numbers
            // start here.
            entry.multiplier = xint32 (at + 36);
            entry.minimum = xint32 (at + 40);
            entry.maximum = xint32 (at + 44);
            if (taldor)
            {
                // The target replaces the four address numbers of the other layout. It is 64 bytes
                // wide, so a Taldor entry's fields end at byte 112, against byte 64 for Cabrelon.
                entry.target = xtext (at + 48, 64);
            }
            else
            {
                entry.module = xint32 (at + 48);
                entry.channel = xint32 (at + 52);
                entry.aux = xint32 (at + 56);
                entry.parameter = xint32 (at + 60);
            }
            entries.push_back (entry);
        }
        return entries;
    }

    StringArray xnames (const std::vector<XImageEntry>& entries)
    {
        StringArray names;
        for (const auto& entry : entries)
            names.add (entry.name);
        return names;
    }
}

//==============================================================================
class XDSP3rdPartyListTest : public XModelFixture
{
protected:
    void SetUp() override
    {
        // The maker has to be in place before a test creates its first module, because the two
        // module IDs are handled only there.
        XBaseObject::XsetTestObjectMaker (&xmakeThirdObject);
        XDSPTest::xinstallDSPDefinition (C_thirdModuleDefinition);
        XDSPTest::xinstallDSPDefinition (C_auxModuleDefinition);
    }

    void TearDown() override
    {
        // Definitions are installed by ID outside the fixture object, so they are taken out again
        // by ID and the next test can install its own.
        XDSPTest::xremoveDSPDefinition (C_thirdModuleID);
        XDSPTest::xremoveDSPDefinition (C_auxModuleID);
        XModelFixture::TearDown();
    }

    // Creates a module and gives it the two values that matter for its configurations: the device
    // type decides the maximum and the component ID goes into requests and images. It may return
    // null, so callers check the result before using it.
    std::unique_ptr<XDSPCompilableComponent> xmodule (KorvelDSPType type = KorvelDSPTypeCabrelon, uint16 componentID = 7,
                                                      KorvelObjectID id = C_thirdModuleID, const XBaseObject* parent = nullptr)
    {
        auto module = xmake<XDSPCompilableComponent> (id, parent);
        // A fatal assertion can only stand in a function returning void. This check therefore
        // records the failure, and the null pointer passed back lets the caller stop.
        EXPECT_NE (module, nullptr);
        if (module != nullptr)
        {
            module->XsetDSPDeviceType (type);
            module->XsetComponentID (componentID);
        }
        return module;
    }

    // Creates a list on its own, through the object factory and without a module, for the tests
    // that deal with keys, names and counts directly. An object of another type gives null.
    std::unique_ptr<XDSP3rdPartyControlList> xlist()
    {
        std::unique_ptr<XDSP3rdPartyControlList> list (
            dynamic_cast<XDSP3rdPartyControlList*> (XBaseObject::XcreateObject (XDSP3rdPartyControlList::C_objectID, nullptr, nullptr)));
        EXPECT_NE (list, nullptr);
        return list;
    }

    // Adds the four entries of C_insertOrder under the fixture's registry and count. A failed
    // assertion leaves only this helper, not the test that called it. The names must be free
    // beforehand, so a second call in one test works only after everything was removed.
    void xaddInInsertOrder (XDSPModuleComponent& module)
    {
        for (const auto& entry : C_insertOrder)
            ASSERT_TRUE (module.Xset3rdPartyConfig (entry.moduleType, entry.channel, entry.aux, entry.parameter, entry.name,
                                                    names, count)) << entry.name;
    }

    // The whole element of a module, values and presets included.
    static String xwriteModule (XDSPModuleComponent& module)
    {
        return XModuleValueTest::xwriteWith ([&] (FileOutputStream* stream) { return module.XupdateXML (stream, true, false, false); });
    }

    static std::unique_ptr<XmlElement> xparse (const String& text)
    {
        String error;
        auto element = XXMLReader::XparseText (text, error);
        // The parser's message and the whole text go into the failure output, since the text is
        // usually generated and can't be looked up in the source.
        EXPECT_NE (element, nullptr) << error << "\n" << text;
        return element;
    }

    // The registry and the count play the part of the processor's and are shared by all modules of
    // one test. Every test gets a new fixture object, so both start out empty; a loop inside a
    // test has to reset them itself.
    XUniqueName names;
    unsigned int count = 0;
};

//==============================================================================
// Names and counts.
TEST_F (XDSP3rdPartyListTest, SettingTheNameAnEntryHasChangesNothing)
{
    auto list = xlist();
    ASSERT_NE (list, nullptr);
    ASSERT_TRUE (list->XsetConfigName (0x02000001, "Gain", names, count));
    // The name is in the registry already, but it belongs to this very key, so the call succeeds
    // without counting the entry twice.
    EXPECT_TRUE (list->XsetConfigName (0x02000001, "Gain", names, count));
    EXPECT_EQ (count, 1u);
    EXPECT_EQ (list->XgetNumberOfConfig(), 1);
    // The registry compares names without regard to letter case.
    EXPECT_TRUE (names.XisNameUsed ("gain"));
}

TEST_F (XDSP3rdPartyListTest, ARenameInOtherLetterCaseOnlyIsRefused)
{
    auto list = xlist();
    ASSERT_NE (list, nullptr);
    ASSERT_TRUE (list->XsetConfigName (0x02000001, "Gain", names, count));

    // Only an exactly equal name counts as no change. GAIN differs from Gain, yet it is a used
    // name to a registry that ignores case, even though this entry is the one holding it. The
    // refusal must leave the old name in both the list and the registry.
    EXPECT_FALSE (list->XsetConfigName (0x02000001, "GAIN", names, count));
    String name;
    EXPECT_TRUE (list->XgetConfigName (0x02000001, name));
    EXPECT_EQ (name, "Gain");
    EXPECT_TRUE (names.XisNameUsed ("Gain"));
    EXPECT_EQ (count, 1u);

    // Another name works, and frees the old one.
    EXPECT_TRUE (list->XsetConfigName (0x02000001, "Level", names, count));
    EXPECT_FALSE (names.XisNameUsed ("Gain"));
    EXPECT_TRUE (names.XisNameUsed ("LEVEL"));
    EXPECT_EQ (count, 1u);
}

TEST_F (XDSP3rdPartyListTest, AtTheMaximumANewEntryIsRefusedWhileARenameWorks)
{
    auto list = xlist();
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (list->XgetMaxNumOfConfig(), 100u);
    list->XsetMaxNumOfConfig (2);
    ASSERT_TRUE (list->XsetConfigName (XDSP3rdPartyControlList::XmakeKey (2, 0, 0, 1), "One", names, count));
    ASSERT_TRUE (list->XsetConfigName (XDSP3rdPartyControlList::XmakeKey (2, 1, 0, 1), "Two", names, count));

    // Two entries are counted and two are allowed. The refused name must not stay behind in the
    // registry, or it would be blocked for good although no entry carries it.
    EXPECT_FALSE (list->XsetConfigName (XDSP3rdPartyControlList::XmakeKey (2, 2, 0, 1), "Three", names, count));
    EXPECT_FALSE (names.XisNameUsed ("Three"));
    // A rename adds no entry, so it passes even though the count has reached the maximum.
    EXPECT_TRUE (list->XsetConfigName (XDSP3rdPartyControlList::XmakeKey (2, 1, 0, 1), "Deux", names, count));
    EXPECT_EQ (count, 2u);

    // The count is the processor's, over all its modules: it alone can stop a new entry.
    list->XsetMaxNumOfConfig (100);
    // The list itself holds just two entries here. A separate variable stands for a processor
    // whose modules together have reached 100, and leaves the fixture's count alone.
    unsigned int full = 100;
    EXPECT_FALSE (list->XsetConfigName (XDSP3rdPartyControlList::XmakeKey (2, 2, 0, 1), "Three", names, full));
}

TEST_F (XDSP3rdPartyListTest, ANameLongerThanTheImagesNameFieldIsRefused)
{
    auto list = xlist();
    ASSERT_NE (list, nullptr);
    // Exactly as many bytes as the name field of an image holds. This is the longest name
    // accepted; one more letter is refused.
    const String fits = String::repeatedString ("n", XDSPKorvel3rdPartyControlConfig::C_nameWidth);
    EXPECT_FALSE (list->XsetConfigName (1, fits + "n", names, count));
    // Bytes count, not characters: 17 two-byte letters are 34 bytes.
    EXPECT_FALSE (list->XsetConfigName (1, String::repeatedString (String::fromUTF8 ("\xc3\xa9"), 17), names, count));
    EXPECT_TRUE (list->XsetConfigName (1, fits, names, count));
    // The two refusals before must not have been counted, so the accepted name is the first.
    EXPECT_EQ (count, 1u);
}

TEST_F (XDSP3rdPartyListTest, RemovalsReleaseNamesAndNeverCountBelowZero)
{
    auto list = xlist();
    ASSERT_NE (list, nullptr);
    ASSERT_TRUE (list->XsetConfigName (XDSP3rdPartyControlList::XmakeKey (2, 0, 0, 1), "One", names, count));
    ASSERT_TRUE (list->XsetConfigName (XDSP3rdPartyControlList::XmakeKey (2, 1, 0, 1), "Two", names, count));

    {
        // Removing a key that isn't there is an ordinary answer of false and not an error, so
        // nothing may be logged.
        XLogCapture log;
        EXPECT_FALSE (list->XremoveConfig (XDSP3rdPartyControlList::XmakeKey (2, 5, 0, 1), names, count));
        EXPECT_EQ (log.XgetText(), "");
    }
    // The count is deliberately too low for the two entries held. It is unsigned, so taking one
    // from zero would wrap to a huge number and block every later entry; it has to stay at 0 while
    // the entry and its name still go.
    count = 0;
    EXPECT_TRUE (list->XremoveConfig (2, 0, 0, 1, names, count));
    EXPECT_EQ (count, 0u);
    EXPECT_FALSE (names.XisNameUsed ("One"));

    count = 1;
    EXPECT_TRUE (list->XremoveAllConfig (names, count));
    EXPECT_TRUE (list->XisEmpty());
    EXPECT_EQ (count, 0u);
    EXPECT_FALSE (names.XisNameUsed ("Two"));
    // Emptying a list that is empty already also succeeds.
    EXPECT_TRUE (list->XremoveAllConfig (names, count));
}

//==============================================================================
// The map's order.
TEST_F (XDSP3rdPartyListTest, EveryWalkFollowsTheMapsOrder)
{
    auto module = xmodule (KorvelDSPTypeCabrelon);
    ASSERT_NE (module, nullptr);
    xaddInInsertOrder (*module);
    auto* list = module->XgetDSP3rdPartyControlList();
    ASSERT_NE (list, nullptr);
    // The keys come in slot order, and within slot 6 the entry added later comes first. The walks
    // below are measured against this order.
    EXPECT_EQ (list->XgetKeys(), C_mapOrder);

    // The saved element.
    const String text = xwriteModule (*module);
    const int d = text.indexOf ("N=\"Dee\""), b = text.indexOf ("N=\"Bee\""), c = text.indexOf ("N=\"Cee\""),
              a = text.indexOf ("N=\"Ay\"");
    // A text that isn't found gives -1. The comparison with 0 and the rising chain therefore also
    // fail when one of the names is missing.
    EXPECT_TRUE (0 < d && d < b && b < c && c < a) << text;

    // The name registry.
    XUniqueName regenerated;
    // Fills a new registry from the list's own entries, so the names can be recovered without the
    // registry they were first entered in.
    list->Xregenerate3rdPartyControlNameChecker (regenerated);
    for (const auto& entry : C_insertOrder)
        EXPECT_TRUE (regenerated.XisNameUsed (entry.name));

    // A clone and a reading of the saved element add the entries in that order, so the two
    // that share a slot change places there.
    const Array<int> copiedOrder { 0x00000002, 0x00080202, 0x01000001, 0x01010001 };
    auto copy = xmodule (KorvelDSPTypeCabrelon);
    ASSERT_NE (copy, nullptr);
    module->XobjectClone (copy.get(), false);
    ASSERT_NE (copy->XgetDSP3rdPartyControlList(), nullptr);
    EXPECT_EQ (copy->XgetDSP3rdPartyControlList()->XgetKeys(), copiedOrder);

    auto read = xmodule (KorvelDSPTypeCabrelon);
    ASSERT_NE (read, nullptr);
    auto element = xparse (text);
    ASSERT_NE (element, nullptr);
    ASSERT_TRUE (read->XloadXML (element.get()));
    ASSERT_NE (read->XgetDSP3rdPartyControlList(), nullptr);
    EXPECT_EQ (read->XgetDSP3rdPartyControlList()->XgetKeys(), copiedOrder);
}

//==============================================================================
// The element inside a module.
TEST_F (XDSP3rdPartyListTest, TheListIsWrittenInsideTheModuleAndReadBack)
{
    auto module = xmodule (KorvelDSPTypeTaldor);
    ASSERT_NE (module, nullptr);
    // The name contains the characters that have a meaning in XML. They must be escaped inside the
    // attribute and come back unchanged.
    String name ("A&B \"<1>\"");
    ASSERT_TRUE (module->Xset3rdPartyConfig (XDSP3rdPartyControlList::XmakeKey (0, 3, 0, 2), name, names, count));

    const String text = xwriteModule (*module);
    // The line breaks belong to the expected text: the list is the last child of the module, each
    // entry has its own line and an explicit closing tag, and the maximum is stored with the list.
    EXPECT_TRUE (text.contains ("\n<DSP_3RDPARTY_LIST DEF_ID=\"230003\" MAX_CONFIG=\"1000\">"
                                "\n<DSP_3RD_PARTY MT=\"0\" C=\"3\" A=\"0\" P=\"2\" N=\"A&amp;B &quot;&lt;1&gt;&quot;\"></DSP_3RD_PARTY>"
                                "\n</DSP_3RDPARTY_LIST>\n</COMPONENT>")) << text;

    auto read = xmodule (KorvelDSPTypeCabrelon);
    ASSERT_NE (read, nullptr);
    auto element = xparse (text);
    ASSERT_NE (element, nullptr);
    ASSERT_TRUE (read->XloadXML (element.get()));
    String readName;
    EXPECT_TRUE (read->Xget3rdPartyConfigName (0, 3, 0, 2, readName));
    EXPECT_EQ (readName, name);
    EXPECT_EQ (read->XgetDSP3rdPartyControlList()->XgetMaxNumOfConfig(), 1000u);   // the stored maximum stays
    EXPECT_TRUE (read->Xhas3rdPartyConfigDefined());
    // With a key the question is about that exact address. Only the parameter byte differs here, 1
    // instead of 2, and that is enough for a no.
    EXPECT_FALSE (read->Xhas3rdPartyConfigDefined (XDSP3rdPartyControlList::XmakeKey (0, 3, 0, 1)));
}

TEST_F (XDSP3rdPartyListTest, ReadingTakesTheFirstListAndSkipsOtherChildren)
{
    // A Taldor module's stored list without MAX_CONFIG still reads with 100.
    auto module = xmodule (KorvelDSPTypeTaldor);
    ASSERT_NE (module, nullptr);
    // The two entries of the first list share the key 0x00010002. The second of them is logged and
    // dropped while the reading goes on and succeeds, so First keeps its place. The NOTE child and
    // the whole second list leave no trace.
    auto element = xparse ("<COMPONENT DEF_ID=\"6100640\" DSP_TYPE=\"1\">"
                           "<DSP_3RDPARTY_LIST DEF_ID=\"230003\"><NOTE/>"
                           "<DSP_3RD_PARTY MT=\"0\" C=\"1\" A=\"0\" P=\"2\" N=\"First\"/>"
                           "<DSP_3RD_PARTY MT=\"0\" C=\"1\" A=\"0\" P=\"2\" N=\"Again\"/></DSP_3RDPARTY_LIST>"
                           "<DSP_3RDPARTY_LIST DEF_ID=\"230003\"><DSP_3RD_PARTY P=\"1\" N=\"Second list\"/></DSP_3RDPARTY_LIST>"
                           "</COMPONENT>");
    ASSERT_NE (element, nullptr);
    XLogCapture log;
    ASSERT_TRUE (module->XloadXML (element.get()));
    EXPECT_EQ (log.XcountErrorLines ("XDSP3rdPartyControlList::xaddConfig: Error adding 3rd party config to list"), 1);

    auto* list = module->XgetDSP3rdPartyControlList();
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (list->XgetMaxNumOfConfig(), 100u);
    EXPECT_EQ (list->XgetKeys(), Array<int> { 0x00010002 });
    String name;
    EXPECT_TRUE (list->XgetConfigName (0x00010002, name));
    EXPECT_EQ (name, "First");
}

// Every count, byte and name of a stored list is checked before the module takes any of it.
TEST_F (XDSP3rdPartyListTest, AMalformedListFailsTheReadAndLeavesTheModuleAsItWas)
{
    // Each case pairs a broken list with the one error it must log. Several sit just past a limit:
    // two entries for a maximum of 1, a maximum of 1001, the byte value 256 and a name of 34
    // bytes. Others have a wrong sign or text that isn't a number.
    const struct { const char* list; const char* logLine; } cases[] = {
        { "<DSP_3RDPARTY_LIST MAX_CONFIG=\"1\"><DSP_3RD_PARTY P=\"1\" N=\"a\"/><DSP_3RD_PARTY P=\"2\" N=\"b\"/></DSP_3RDPARTY_LIST>",
          "XDSP3rdPartyControlList::XloadXML: More 3rd party config entries than the maximum of 1" },
        { "<DSP_3RDPARTY_LIST MAX_CONFIG=\"1001\"/>",
          "XDSP3rdPartyControlList::XloadXML: Invalid maximum number of 3rd party config :1001" },
        { "<DSP_3RDPARTY_LIST MAX_CONFIG=\"-1\"/>",
          "XDSP3rdPartyControlList::XloadXML: Invalid maximum number of 3rd party config :-1" },
        { "<DSP_3RDPARTY_LIST MAX_CONFIG=\"many\"/>",
          "XDSP3rdPartyControlList::XloadXML: Invalid maximum number of 3rd party config :many" },
        { "<DSP_3RDPARTY_LIST><DSP_3RD_PARTY MT=\"300\" P=\"1\" N=\"a\"/></DSP_3RDPARTY_LIST>",
          "XDSP3rdPartyControlList::XloadXML: Invalid parameter byte MT:300" },
        { "<DSP_3RDPARTY_LIST><DSP_3RD_PARTY C=\"-1\" P=\"1\" N=\"a\"/></DSP_3RDPARTY_LIST>",
          "XDSP3rdPartyControlList::XloadXML: Invalid parameter byte C:-1" },
        { "<DSP_3RDPARTY_LIST><DSP_3RD_PARTY A=\"1x\" P=\"1\" N=\"a\"/></DSP_3RDPARTY_LIST>",
          "XDSP3rdPartyControlList::XloadXML: Invalid parameter byte A:1x" },
        { "<DSP_3RDPARTY_LIST><DSP_3RD_PARTY P=\"256\" N=\"a\"/></DSP_3RDPARTY_LIST>",
          "XDSP3rdPartyControlList::XloadXML: Invalid parameter byte P:256" },
        { "<DSP_3RDPARTY_LIST><DSP_3RD_PARTY P=\"1\" N=\"0123456789012345678901234567890123\"/></DSP_3RDPARTY_LIST>",
          "XDSP3rdPartyControlList::XloadXML: 3rd party config name longer than 33 bytes" },
    };

    for (const auto& c : cases)
    {
        // Adds the XML of the current case to any failure message, since all cases run through the
        // same assertions.
        SCOPED_TRACE (c.list);
        auto module = xmodule (KorvelDSPTypeTaldor);
        ASSERT_NE (module, nullptr);
        module->XsetName ("Before");
        ASSERT_TRUE (module->Xset3rdPartyConfig (0, 0, 0, 2, "Kept", names, count));
        // The address is kept as well as the contents, so a list replaced by an equal one would be
        // noticed too.
        auto* keptList = module->XgetDSP3rdPartyControlList();

        // The element carries another name and device type than the module. If the module took
        // over its plain attributes before the list was checked, the comparisons below would show
        // it.
        auto element = xparse (String ("<COMPONENT DEF_ID=\"6100640\" NAME=\"After\" DSP_TYPE=\"0\">") + c.list + "</COMPONENT>");
        ASSERT_NE (element, nullptr);
        XLogCapture log;
        EXPECT_FALSE (module->XloadXML (element.get()));
        EXPECT_EQ (log.XcountErrorLines (c.logLine), 1) << log.XgetText();
        EXPECT_EQ (log.XcountErrorLines ("XDSPModuleComponent->XloadXML: Error loading 3rd Party Config data!"), 1);

        EXPECT_EQ (module->XgetComponentName(), "Before");
        EXPECT_EQ (module->XgetDSPDeviceType(), KorvelDSPTypeTaldor);
        EXPECT_EQ (module->XgetDSP3rdPartyControlList(), keptList);
        String name;
        EXPECT_TRUE (module->Xget3rdPartyConfigName (0, 0, 0, 2, name));
        EXPECT_EQ (name, "Kept");
        EXPECT_EQ (keptList->XgetNumberOfConfig(), 1);
        // The next round adds Kept again under the same registry, where it would be refused as a
        // used name if this round's entry were still known.
        names.Xcleanup();
        count = 0;
    }
}

//==============================================================================
// The module's operations.
TEST_F (XDSP3rdPartyListTest, ANewListTakesItsMaximumFromTheModulesProcessor)
{
    const struct { KorvelDSPType type; unsigned int maximum; } cases[] = {
        { KorvelDSPTypeCabrelon, 100 }, { KorvelDSPTypeTaldor, 1000 },
    };
    for (const auto& c : cases)
    {
        auto module = xmodule (c.type);
        ASSERT_NE (module, nullptr);
        // A module starts without a list; the first configuration set creates it. Until then
        // queries and removals answer false, even the removal of everything, which succeeds on a
        // list that exists but is empty.
        EXPECT_FALSE (module->Xhas3rdPartyConfigDefined());
        String name ("x");
        // A failed lookup clears the string passed in, so a caller can't mistake an old value for
        // the name.
        EXPECT_FALSE (module->Xget3rdPartyConfigName (0x02000001, name));
        EXPECT_EQ (name, "");
        EXPECT_FALSE (module->Xremove3rdPartyConfig (-1, names, count));

        ASSERT_TRUE (module->Xset3rdPartyConfig (0x02000001, "Gain", names, count));
        EXPECT_EQ (module->XgetDSP3rdPartyControlList()->XgetMaxNumOfConfig(), c.maximum);
        names.Xcleanup();
        count = 0;
    }
}

TEST_F (XDSP3rdPartyListTest, RemovingKeyMinusOneOrANullDescriptionRemovesEveryConfiguration)
{
    // Declared before the module, so that it is destroyed after the module whose parent it is.
    XDeviceStandIn device;
    device.XobjectInitialize();
    auto module = xmodule (KorvelDSPTypeCabrelon, 7, C_thirdModuleID, &device);
    ASSERT_NE (module, nullptr);
    xaddInInsertOrder (*module);
    EXPECT_TRUE (module->XisModified());
    // Adding the entries marked the module and reached the device. Both are reset so that the
    // checks below see only what the removals do.
    module->XsetModifiedState (false);
    device.modifiedCalls = 0;

    // No entry has channel 7. A removal that finds nothing must not mark the module as modified.
    EXPECT_FALSE (module->Xremove3rdPartyConfig (1, 7, 0, 1, names, count));
    EXPECT_FALSE (module->XisModified());
    EXPECT_TRUE (module->Xremove3rdPartyConfig (1, 0, 0, 1, names, count));
    EXPECT_EQ (count, 3u);
    EXPECT_TRUE (module->XisModified());
    EXPECT_EQ (device.modifiedCalls, 1);
    // The value -1 has all bits set and would otherwise be the key 255, 255, 255, 255. Here it
    // stands for every entry, and the names and the count must follow the removal.
    EXPECT_TRUE (module->Xremove3rdPartyConfig (-1, names, count));
    EXPECT_EQ (count, 0u);
    EXPECT_FALSE (module->Xhas3rdPartyConfigDefined());
    for (const auto& entry : C_insertOrder)
        EXPECT_FALSE (names.XisNameUsed (entry.name));

    xaddInInsertOrder (*module);
    // A null pointer also means every entry. The cast picks the overload that takes a parameter
    // description.
    EXPECT_TRUE (module->Xremove3rdPartyConfig (static_cast<const XDSPParameterDescription*> (nullptr), names, count));
    EXPECT_EQ (count, 0u);

    // The clipboard's copies keep none.
    ASSERT_TRUE (module->Xset3rdPartyConfig (0, 0, 0, 2, "Once", names, count));
    // This call receives neither the registry nor the count. It only drops the module's list,
    // after which the pointer is null and not an empty list.
    module->XcleanupUnnecessary3rdPartyConfig();
    EXPECT_EQ (module->XgetDSP3rdPartyControlList(), nullptr);
}

TEST_F (XDSP3rdPartyListTest, AClonedModuleGetsItsOwnCopyOfTheList)
{
    auto module = xmodule (KorvelDSPTypeTaldor);
    ASSERT_NE (module, nullptr);
    ASSERT_TRUE (module->Xset3rdPartyConfig (0, 1, 0, 2, "Gain", names, count));
    // 5 is the default of neither processor, so finding it in the copy proves that the maximum
    // came from the source list.
    module->XgetDSP3rdPartyControlList()->XsetMaxNumOfConfig (5);

    auto copy = xmodule (KorvelDSPTypeCabrelon);
    ASSERT_NE (copy, nullptr);
    // The copy has an entry of its own under another key. It must be gone afterwards, because
    // cloning replaces the target's list and does not merge the two.
    ASSERT_TRUE (copy->Xset3rdPartyConfig (0, 9, 0, 2, "Other", names, count));
    // The object called is the source and the argument is the target.
    module->XobjectClone (copy.get(), false);

    auto* list = copy->XgetDSP3rdPartyControlList();
    ASSERT_NE (list, nullptr);
    EXPECT_NE (list, module->XgetDSP3rdPartyControlList());
    EXPECT_EQ (list->XgetMaxNumOfConfig(), 5u);
    EXPECT_EQ (list->XgetKeys(), Array<int> { 0x00010002 });
    String name;
    EXPECT_TRUE (copy->Xget3rdPartyConfigName (0, 1, 0, 2, name));
    EXPECT_EQ (name, "Gain");

    // A module without a list leaves the copy without one.
    auto plain = xmodule (KorvelDSPTypeCabrelon);
    ASSERT_NE (plain, nullptr);
    plain->XobjectClone (copy.get(), false);
    EXPECT_EQ (copy->XgetDSP3rdPartyControlList(), nullptr);

    // A list cloned into another kind of object is logged.
    XLogCapture log;
    // The target here is a module where a list is required. The mismatch must end in a log line.
    module->XgetDSP3rdPartyControlList()->XobjectClone (module.get(), false);
    EXPECT_EQ (log.XcountErrorLines ("XDSP3rdPartyControlList::XobjectClone: Invalid object type!"), 1);
}

TEST_F (XDSP3rdPartyListTest, RequestsClimbToTheDeviceWithTheModulesComponentID)
{
    XDeviceStandIn device;
    device.XobjectInitialize();
    auto module = xmodule (KorvelDSPTypeCabrelon, 42, C_thirdModuleID, &device);
    ASSERT_NE (module, nullptr);

    String name ("Gain");
    EXPECT_TRUE (module->Xcheck3rdPartyConfigNameRequest (name));
    EXPECT_TRUE (module->Xset3rdPartyConfigRequest (0x02000001, name));
    EXPECT_TRUE (module->Xremove3rdPartyConfigRequest (0x02000001));
    // The module supplies its own component ID, 42, and passes 0 as the device. The name request
    // carries no module ID at all.
    EXPECT_EQ (device.requests, StringArray ({ "name 0 Gain", "set 2000001 0 42 Gain", "remove 2000001 0 42" }));

    // One more fits while the device's count is below the module's maximum (100 on Cabrelon).
    device.count = 99;
    EXPECT_TRUE (module->Xcheck3rdPartyConfigCountRequest());
    device.count = 100;
    EXPECT_FALSE (module->Xcheck3rdPartyConfigCountRequest());
    // The device still reports 100. With the other processor type the maximum rises to 1000, so
    // the same count now leaves room.
    module->XsetDSPDeviceType (KorvelDSPTypeTaldor);
    EXPECT_TRUE (module->Xcheck3rdPartyConfigCountRequest());

    // Without a parent nobody answers.
    auto alone = xmodule (KorvelDSPTypeCabrelon);
    ASSERT_NE (alone, nullptr);
    EXPECT_FALSE (alone->Xcheck3rdPartyConfigNameRequest (name));
    EXPECT_FALSE (alone->Xcheck3rdPartyConfigCountRequest());
    EXPECT_FALSE (alone->Xset3rdPartyConfigRequest (1, name));
}

TEST_F (XDSP3rdPartyListTest, ADSPModuleMayBePastedIntoASchematic)
{
    auto module = xmodule();
    ASSERT_NE (module, nullptr);
    // The mask may contain further bits, so only the schematic bit is compared.
    EXPECT_EQ (module->XgetAllowedContainerMask() & XDSPModuleComponent::C_schematicContainerBit,
               XDSPModuleComponent::C_schematicContainerBit);
    EXPECT_EQ (XDSPModuleComponent::C_schematicContainerBit, 2u);
}

//==============================================================================
// The configuration images, read back from their bytes.
TEST_F (XDSP3rdPartyListTest, ACabrelonImageHoldsEveryEntryInMapOrder)
{
    auto module = xmodule (KorvelDSPTypeCabrelon, 7);
    ASSERT_NE (module, nullptr);
    xaddInInsertOrder (*module);

    XDSPCabrelon3rdPartyControlConfig image;
    ASSERT_TRUE (module->Xwrite3rdPartyControlConfigData (&image));
    const auto entries = xreadImage (image);
    ASSERT_EQ (entries.size(), 4u);
    // This is the map's order again, not the order in which the entries were added.
    EXPECT_EQ (xnames (entries), StringArray ({ "Dee", "Bee", "Cee", "Ay" }));

    // Parameter 2 (module type 0) gives flags 21, parameter 1 (module type 1) flags 5.
    const auto& dee = entries[0];
    EXPECT_EQ (dee.flags, 21);
    EXPECT_EQ (dee.stringType, 0);
    EXPECT_EQ (dee.decimals, 0);
    // The multiplier goes with the decimals: none gives 1, and the one decimal of parameter 1
    // gives 10. The limits are the definition's numbers as they stand, with no multiplier applied,
    // so -800 remains -800.
    EXPECT_EQ (dee.multiplier, 1);
    EXPECT_EQ (dee.minimum, 0);
    EXPECT_EQ (dee.maximum, 10);
    EXPECT_EQ (dee.module, 7);
    EXPECT_EQ (dee.channel, 0);
    EXPECT_EQ (dee.aux, 0);
    EXPECT_EQ (dee.parameter, 2);

    const auto& bee = entries[1];
    EXPECT_EQ (bee.flags, 5);
    EXPECT_EQ (bee.stringType, 3);
    EXPECT_EQ (bee.decimals, 1);
    EXPECT_EQ (bee.multiplier, 10);
    EXPECT_EQ (bee.minimum, -800);
    EXPECT_EQ (bee.maximum, 120);
    EXPECT_EQ (bee.parameter, 1);

    EXPECT_EQ (entries[2].channel, 8);
    // The image keeps the aux number of the key although this module's definition doesn't use aux.
    // The designer's list treats the same situation differently and shows -1.
    EXPECT_EQ (entries[2].aux, 2);
    EXPECT_EQ (entries[3].channel, 1);
}

TEST_F (XDSP3rdPartyListTest, ATaldorImageNamesEachParameterByItsTarget)
{
    auto module = xmodule (KorvelDSPTypeTaldor, 12);
    ASSERT_NE (module, nullptr);
    ASSERT_TRUE (module->Xset3rdPartyConfig (1, 3, 0, 1, "Level", names, count));
    ASSERT_TRUE (module->Xset3rdPartyConfig (2, 255, 0, 3, "Table", names, count));

    XDSPTaldor3rdPartyControlConfig image;
    ASSERT_TRUE (module->Xwrite3rdPartyControlConfigData (&image));
    EXPECT_EQ (image.XgetNumOfConfig(), 2);
    const auto entries = xreadImage (image);
    ASSERT_EQ (entries.size(), 2u);

    // The entries are looked up by name, so this test doesn't depend on the slots of the two keys.
    std::map<String, XImageEntry> byName;
    for (const auto& entry : entries)
        byName[entry.name] = entry;
    // After the prefix come the definition's name, the component ID and the four parts of the key:
    // module type 1, channel 3, aux 0 and parameter 1.
    EXPECT_EQ (byName["Level"].target, "/DSP/THIRD/12/1/3/0/1");
    EXPECT_EQ (byName["Level"].flags, 5);
    // A block of bytes is addressed through the block-data part; increment only: 2 + 16.
    EXPECT_EQ (byName["Table"].target, "/D_B/THIRD/12/2/255/0/3");
    EXPECT_EQ (byName["Table"].flags, 18);
}

TEST_F (XDSP3rdPartyListTest, AParameterTheDefinitionLacksStopsTheModulesOutput)
{
    // Map order: key 2 (slot 2), key 9 (slot 9), key 0x01010001 (slot 94).
    auto module = xmodule (KorvelDSPTypeCabrelon);
    ASSERT_NE (module, nullptr);
    ASSERT_TRUE (module->Xset3rdPartyConfig (1, 1, 0, 1, "Later", names, count));
    // Setting a configuration does not check the parameter against the definition. The unknown
    // number 9 is accepted here and only noticed when the image is written.
    ASSERT_TRUE (module->Xset3rdPartyConfig (0, 0, 0, 9, "Unknown", names, count));
    ASSERT_TRUE (module->Xset3rdPartyConfig (0, 0, 0, 2, "Earlier", names, count));
    ASSERT_EQ (module->XgetDSP3rdPartyControlList()->XgetKeys(), Array<int> ({ 2, 9, 0x01010001 }));

    XDSPCabrelon3rdPartyControlConfig image;
    EXPECT_FALSE (module->Xwrite3rdPartyControlConfigData (&image));
    // The walk writes key 2, fails at key 9 and never reaches the last key. What was written
    // before the failure stays in the image, so a caller can't take a false result to mean an
    // untouched image.
    EXPECT_EQ (xnames (xreadImage (image)), StringArray ({ "Earlier" }));
}

TEST_F (XDSP3rdPartyListTest, WithoutConfigurationsNothingIsWrittenAndWithoutAnImageItFails)
{
    auto module = xmodule (KorvelDSPTypeCabrelon);
    ASSERT_NE (module, nullptr);
    XDSPCabrelon3rdPartyControlConfig image;
    EXPECT_TRUE (module->Xwrite3rdPartyControlConfigData (&image));
    // With nothing to write the image isn't needed, so even a null pointer succeeds. One
    // configuration is enough to turn the same call into a logged failure.
    EXPECT_TRUE (module->Xwrite3rdPartyControlConfigData (nullptr));
    EXPECT_EQ (image.XgetNumOfConfig(), 0);

    ASSERT_TRUE (module->Xset3rdPartyConfig (0, 0, 0, 2, "Gain", names, count));
    XLogCapture log;
    EXPECT_FALSE (module->Xwrite3rdPartyControlConfigData (nullptr));
    EXPECT_EQ (log.XcountErrorLines ("XDSPCompilableComponent::Xwrite3rdPartyControlConfigData: Cannot obtain Module "
                                     "Definition. 3rd party control config build failed"), 1);
}

TEST_F (XDSP3rdPartyListTest, AFullImageRefusesTheEntryThatNoLongerFits)
{
    auto module = xmodule (KorvelDSPTypeCabrelon);
    ASSERT_NE (module, nullptr);
    ASSERT_TRUE (module->Xset3rdPartyConfig (0, 0, 0, 2, "Gain", names, count));

    XDSPCabrelon3rdPartyControlConfig image;
    // Fills the image directly, past any module. The module's own list holds a single entry, so
    // the refusal below can only come from the image being full.
    for (int n = 0; n < XDSPCabrelon3rdPartyControlConfig::C_maxEntries; ++n)
        ASSERT_TRUE (image.XwriteCabrelonNextConfigValue ("F" + String (n), 0, 0, 0, 1, 0, 1, 1, 0, 0, 1));
    XLogCapture log;
    EXPECT_FALSE (module->Xwrite3rdPartyControlConfigData (&image));
    EXPECT_EQ (log.XcountLinesContaining ("reached max number of 3rd Party control config :100"), 1);
}

//==============================================================================
// The designer's list.
TEST_F (XDSP3rdPartyListTest, ListingSortsByModuleNameThenChannelAuxAndParameter)
{
    auto first = xmodule (KorvelDSPTypeTaldor, 3, C_auxModuleID);
    auto second = xmodule (KorvelDSPTypeTaldor, 4, C_thirdModuleID);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    first->XsetName ("Alpha");
    second->XsetName ("Alpha2");
    ASSERT_TRUE (first->Xset3rdPartyConfig (0, 1, 0, 2, "A-c1", names, count));
    ASSERT_TRUE (first->Xset3rdPartyConfig (0, 0, 1, 2, "A-c0a1", names, count));
    ASSERT_TRUE (first->Xset3rdPartyConfig (1, 0, 0, 1, "A-c0a0p1", names, count));
    ASSERT_TRUE (second->Xset3rdPartyConfig (0, 0, 5, 2, "B-c0p2", names, count));
    ASSERT_TRUE (second->Xset3rdPartyConfig (1, 0, 0, 1, "B-c0p1", names, count));

    const String device ("Processor");
    Array<XDSP3rdPartyConfigData*> list;
    int counter = 0;
    // The modules are listed in reverse, second before first. The expected order can then only
    // result from sorting, not from the order of these calls.
    second->XfillModule3rdPartyControlConfigList (list, counter, 9, device);
    first->XfillModule3rdPartyControlConfigList (list, counter, 9, device);
    EXPECT_EQ (counter, 5);

    StringArray order;
    // The array holds plain pointers and frees nothing, so the entries are read while both modules
    // still exist.
    for (auto* entry : list)
        order.add (entry->Xget3rdPartyName());
    // Alpha uses aux; Alpha2 does not, so its entries carry aux -1 and sort by parameter only.
    EXPECT_EQ (order, StringArray ({ "A-c0a0p1", "A-c0a1", "A-c1", "B-c0p1", "B-c0p2" }));

    // The last entry is B-c0p2, stored with aux 5. Its definition doesn't use aux, so the listing
    // gives -1; the device number 9 is the one passed in, and 4 is the module's own component ID.
    const auto& listing = list[4]->XgetListing();
    EXPECT_TRUE (listing.listed);
    EXPECT_EQ (listing.aux, -1);
    EXPECT_EQ (listing.deviceComponentID, 9);
    EXPECT_EQ (listing.moduleComponentID, 4);
    ASSERT_NE (listing.parameterName, nullptr);
    EXPECT_EQ (*listing.parameterName, "GAIN");
    EXPECT_FALSE (listing.moduleTypeIsOne);
    EXPECT_EQ (listing.maximumRaw, 10);
    EXPECT_TRUE (listing.toggle);
    EXPECT_FALSE (listing.increment);

    // Later renames show through; running numbers follow each new listing.
    second->XsetName ("Beta");
    // The pointer obtained from the earlier listing is read again without listing anew, so it must
    // lead to the module's present name.
    ASSERT_NE (list[4]->XgetListing().moduleName, nullptr);
    EXPECT_EQ (*list[4]->XgetListing().moduleName, "Beta");
    Array<XDSP3rdPartyConfigData*> again;
    // The counter is raised before each number is given out: starting at 10, the three entries of
    // this module get 11, 12 and 13. The numbers are sorted before the comparison, which leaves
    // open which entry receives which.
    counter = 10;
    first->XfillModule3rdPartyControlConfigList (again, counter, 9, device);
    Array<int> numbers;
    for (auto* entry : again)
        numbers.addUsingDefaultSort (entry->XgetListing().runningNumber);
    EXPECT_EQ (numbers, Array<int> ({ 11, 12, 13 }));
}
