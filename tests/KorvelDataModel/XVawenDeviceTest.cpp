/*
 * Exercises a wall device from its attributes to its push: defaults, XML reading and writing,
 * password rules, the panel file, page editors, compile and push. The fixture loads the definition
 * tables before each test, and its helpers make devices through the object factory, fill them from
 * attribute text or by their own operations, and add pages of fake keys. Compile and push tests
 * map the device to an XUnit, whose proxy records the commands and keeps the images for the test
 * to read. The libraries, the object maker and the control-device settings are static state, so
 * TearDown puts them back after each test. Most tests walk a table of rows and make a new device
 * for each row, so that rows do not affect one another.
 */
#include "XDeviceTestSupport.h"
#include "XFakeControls.h"
#include "KorvelDataModel/XPhysicalDeviceTestRecording.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelDataModel/KorvelContainer/VawenPanelContainer.h"
#include "KorvelDataModel/KorvelDevice/XQvdMerlaDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorPhysicalDevice.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorPanelDeviceProxies.h"
#include "KorvelID/XCabrelonPanelConfig.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XLiteral.h"
#include "support/FileSizeLimit.h"

#include <sys/stat.h>

using namespace XDeviceTest;

namespace
{
    // The same number stands as literal text in the DEF_ID attributes of the XML in these tests,
    // so a change here has to be made there as well.
    constexpr KorvelObjectID C_vawenID = 701021;
    constexpr KorvelObjectID C_merlaID = 701026;
    constexpr unsigned int C_protocolID = 2000000;       // a generic protocol of the tests' library
    constexpr unsigned int C_unknownProtocolID = 2000999;
    // The id goes into the unit's record, is expected back in the pushed image, and is the decimal
    // prefix of the protocol working file: 0x123400B0C1 gives
    // "78181871809temp_ControlGenericProtocol.xml".
    constexpr uint64 C_unitID = 0x00123400B0C1ull;

    // The program's own tables, with a generic protocol the controls of the tests can use.
    const char* xprovideTables (const char* name, int& size)
    {
        // Static, because the function returns a pointer into this string: a local one would be
        // gone before the caller could read the table. It is built once, at the first call.
        static const std::string protocols =
            XCardTest::xtable ("<DEFINITION ID=\"2000000\" NAME=\"WallProtocol\" TRANSPORT=\"0\" REMOTE_PORT=\"4001\"/>").toStdString();
        if (String (name) == "KorvelGenericProtocolConf_xml")
        {
            // The size counts the UTF-8 bytes without the terminating null.
            size = (int) protocols.size();
            return protocols.c_str();
        }
        // Any other table name gets the embedded table, so only the generic protocols differ from
        // the program's own.
        return XCardTest::xembeddedTable (name, size);
    }

    // A control that uses one generic protocol and one Lua driver (0: none) and notes its compile.
    class XWallKey : public XFakeControls::XFakeControl
    {
    public:
        // Each key writes to the journal of the fixture, so the number of journal entries after a
        // compile tells how many keys were compiled.
        XWallKey (StringArray& journal, unsigned int generic, unsigned int driver)
            : XFakeControlOf (journal, "key"), genericID (generic), driverID (driver) {}

        using XFakeControls::XFakeControl::XdetermineGenericProtocol;
        using XFakeControls::XFakeControl::XdetermineLuaDriverProtocol;

        // An override hides the base class's overloads of the same name; the using lines above
        // keep them visible to callers that hold an XWallKey.
        void XdetermineGenericProtocol (Array<unsigned int>& ids) override
        {
            // An id of 0 must not get into the list, where it would count as a protocol. An id
            // that is already in the array is left where it is.
            if (genericID != 0)
                ids.addIfNotAlreadyThere (genericID);
        }
        // Keys with drivers 4000007, 4000003 and 4000007 that fill one array leave { 4000007,
        // 4000003 }: the first mention sets the place and the repeat adds nothing.
        void XdetermineLuaDriverProtocol (Array<unsigned int>& ids) override
        {
            if (driverID != 0)
                ids.addIfNotAlreadyThere (driverID);
        }

        unsigned int genericID, driverID;
    };

    // A proxy of the wall controller that records its commands and keeps the images it was given.
    template <typename ProxyClass>
    class XKeepingProxy : public korveltest::Recording<ProxyClass>
    {
    public:
        using korveltest::Recording<ProxyClass>::Recording;

        // Looks at the first argument only. A command without arguments, or whose first argument
        // is no panel image, is recorded by the base class and leaves the images as they were.
        bool XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments) override
        {
            if (arguments.XgetCount() > 0)
                if (auto* image = dynamic_cast<XCabrelonPanelConfig*> (arguments[0].getObject()))
                {
                    // The command may come in on another thread than the one that calls image(),
                    // so both take this lock. It ends with the inner block and is not held during
                    // the base class's call.
                    const ScopedLock guard (imageLock);
                    // The array takes a reference of its own, so the image is still there for the
                    // test once the command's arguments are gone.
                    images.add (image);
                }
            return korveltest::Recording<ProxyClass>::XperformRemoteCommand (command, arguments);
        }

        // Images are numbered in the order they came in, so the index is the number of the push,
        // from 0. An index past the end gives null, which the tests check before they use the
        // image. The returned pointer holds a reference and stays valid after the lock is
        // released.
        XCabrelonPanelConfig::Ptr image (int index)
        {
            const ScopedLock guard (imageLock);
            return images[index];
        }

    private:
        CriticalSection imageLock;
        ReferenceCountedArray<XCabrelonPanelConfig> images;
    };

    // A unit of the registry: its record, its recording proxy and its entry.
    template <typename ProxyClass, typename EntryClass>
    struct XUnit
    {
        // The order matters: the record is filled before the proxy is given its address, and the
        // proxy exists before the entry is given a raw pointer to it.
        explicit XUnit (const String& name = "Wall Unit")
        {
            record.XsetDeviceID (C_unitID);
            record.XsetDeviceName (name);
            record.XsetDeviceModelName ("VAWEN");
            proxy = std::make_unique<XKeepingProxy<ProxyClass>> (&record);
            entry = std::make_unique<EntryClass> (proxy.get());
        }

        ~XUnit()
        {
            // The entry goes first, because it was given a raw pointer to the proxy. The messages
            // still waiting are then handled while the proxy and the record are alive, as the
            // members are destroyed only after this body.
            entry.reset();
            korveltest::drainMessages();
        }

        // Declared first and therefore destroyed last: the proxy was made with this record's
        // address.
        XTaldorDeviceID record;
        std::unique_ptr<XKeepingProxy<ProxyClass>> proxy;
        std::unique_ptr<EntryClass> entry;
    };

    using XVawenUnit = XUnit<XVawenDeviceProxy, XVawenPhysicalDevice>;
    using XPalvetUnit = XUnit<XPalvetDeviceProxy, XPalvetPhysicalDevice>;
    // A Vawen entry bound to a proxy of another class of the family: it refuses every load.
    using XRefusingUnit = XUnit<XPalvetDeviceProxy, XVawenPhysicalDevice>;

    // Every test gets a new fixture object, so the folder scope and the journal start anew each
    // time. The static settings do not, which is why TearDown resets them.
    class XVawenDeviceTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // A failure here ends SetUp and the test body is not run; TearDown still is.
            ASSERT_TRUE (XCardTest::xloadLibrariesQuietly (&xprovideTables));
            // The page editor is built with the editors; a leaf stands in for it.
            XBaseObject::XsetTestObjectMaker ([] (KorvelObjectID id, const void*, KorvelObjectID&, bool&, bool&) -> XBaseObject*
            {
                // Null for any other id. The leaf is a plain new, and the editor test that
                // receives it also deletes it.
                return id == XVawenDevice::C_pageEditorObjectID ? new XModelTest::XTestLeaf() : nullptr;
            }, { XVawenDevice::C_pageEditorObjectID });
        }

        void TearDown() override
        {
            XBaseObject::XsetTestObjectMaker ({});
            XCardTest::xunloadLibraries();
            // The installed-driver test lowers maxLuaDrivers in these static settings; without the
            // reset its bound of 2 would reach the tests that run after it.
            XTaldorControlDevice::C_settings = {};
        }

        // The device comes from the factory, so it has its model definition. The checks are EXPECT
        // because ASSERT cannot be used in a function that returns a value; if the factory fails,
        // the result is null and the name is not set.
        template <typename Device = XVawenDevice>
        std::unique_ptr<Device> xdevice (XPhysicalDevice* unit = nullptr, KorvelObjectID id = C_vawenID, const String& name = "Wall A")
        {
            auto device = xmake<Device> (id, unit);
            EXPECT_NE (device, nullptr);
            if (device != nullptr)
                device->XsetName (name);
            return device;
        }

        // Reads an element of the device named "Wall A" with the given own attributes.
        static void xload (XVawenDevice& device, const String& attributes)
        {
            // The attributes are pasted in as they are, so the caller escapes them: "1&<2" has to
            // be passed as "1&amp;&lt;2".
            auto element = xparse ("<VAWEN_DEVICE DEF_ID=\"701021\" NAME=\"Wall A\" " + attributes + "/>");
            // Reads attributes only, so pages of the device are not touched. A second call on the
            // same device shows what an element leaves unchanged.
            EXPECT_TRUE (device.XloadXMLAttribute (element.get()));
        }

        // A device made by the factory and set up through its own operations, as the designer
        // sets it up (mapped to `unit` when given).
        std::unique_ptr<XVawenDevice> xconfigured (XPhysicalDevice* unit, const String& password, const String& controlPassword,
                                                   Array<unsigned int> drivers, bool logo = false)
        {
            // Passwords have to be empty or four digits, otherwise the update is refused and the
            // checks below fail. The name is "Wall A", as in the elements of xload, so both ways
            // give the same base attributes.
            auto device = xdevice (unit);
            var first (password), second (controlPassword);
            EXPECT_TRUE (device->XupdatePropertyAttributes (XVawenDevice::C_propertyPassword, first));
            EXPECT_TRUE (device->XupdatePropertyAttributes (XVawenDevice::C_propertyControlPassword, second));
            // The ids are added in the order given, and the tests expect them written that way: 12
            // and 34 become INSTALLED_DRIVERS="12 34".
            for (auto id : drivers)
                device->XaddLocallyInstalledLuaDriverID (id);
            if (logo)
            {
                // This name and the three bytes below are written as LOGO="l" LOGO_DATA="3.AHv.",
                // the text the panel-file test looks for. The device is new, so appending leaves
                // exactly these bytes in its block.
                device->XsetLogoName ("l");
                const uint8 bytes[] = { 1, 2, 3 };
                device->XgetLogoMemoryBlock().append (bytes, sizeof (bytes));
            }
            return device;
        }

        std::unique_ptr<XVawenDevice> xread (const String& attributes)
        {
            auto device = xdevice();
            xload (*device, attributes);
            return device;
        }

        // A Vawen page of the device with the given keys.
        VawenPanelContainer* xaddPage (XVawenDevice& device, std::initializer_list<std::pair<unsigned int, unsigned int>> keys = {})
        {
            // The page is made with the device as its parent argument but joins the device's
            // children only at the end, after its keys have been added.
            auto* page = dynamic_cast<VawenPanelContainer*> (XBaseObject::XcreateObject (XVawenDevice::C_pageObjectID, &device, nullptr));
            EXPECT_NE (page, nullptr);
            for (const auto& [generic, driver] : keys)
                page->XaddChild (new XWallKey (journal, generic, driver));
            device.XaddChild (page);
            return page;
        }

        // The files of the data folder, by name.
        StringArray xdataFiles() const
        {
            // Does not go into subfolders but does list them, so a folder left behind shows up as
            // well as a file.
            StringArray names;
            for (const auto& entry : RangedDirectoryIterator (folder.folder, false, "*", File::findFilesAndDirectories))
                names.add (entry.getFile().getFileName());
            // The order in which a directory is listed is not defined, so the names are sorted
            // before they are compared.
            names.sort (false);
            return names;
        }

        // The expected message of a failed push: the literal's text, the device's name and a line
        // break. Comparing with the literal table keeps the tests free of its wording.
        static String xline (XLiteralID id, const String& name)    { return XLiteral::XgetString (id) + name + "\n"; }
        static String xnotMappedLine (const String& name)          { return XLiteral::XgetString (12) + name + XLiteral::XgetString (15) + "\n"; }

        // The device's panel and protocol files are written here, so xdataFiles() can show what an
        // operation left behind.
        XDefinitionTest::XDataFolderScope folder;
        StringArray journal;
    };

    int xpermissions (const File& file)
    {
        // The mask drops the file-type bits: a regular file with st_mode 0100600 gives 0600. When
        // stat fails the result is -1, which equals no permission value, so a missing file cannot
        // pass for one with the right mode.
        struct stat info {};
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 0777) : -1;
    }
}

//==============================================================================
// Identity, defaults and the default page.
TEST_F (XVawenDeviceTest, ANewDeviceIsA200By800ContainerWithoutPasswordsOrLogo)
{
    // Both models have to give the same defaults; only the class of the object differs, and the
    // cast below is checked in both directions.
    for (const KorvelObjectID id : { C_vawenID, C_merlaID })
    {
        SCOPED_TRACE (id);
        auto device = xdevice (nullptr, id);
        ASSERT_NE (device, nullptr);
        EXPECT_EQ (device->XgetContainerWidth(), 200);
        EXPECT_EQ (device->XgetContainerHeight(), 800);
        EXPECT_TRUE (device->XgetConfigPassword().isEmpty());
        EXPECT_TRUE (device->XgetControlPassword().isEmpty());
        EXPECT_TRUE (device->XgetLogoName().isEmpty());
        // Starts at 99 so that the 0 expected below can only have been written by the call.
        size_t size = 99;
        EXPECT_EQ (device->XgetLogoData (size), nullptr);
        EXPECT_EQ (size, 0u);
        EXPECT_EQ (dynamic_cast<XQvdMerlaDevice*> (device.get()) != nullptr, id == C_merlaID);

        // The status starts as an error and the message with text, which shows that the validation
        // sets the status to OK and leaves the message alone.
        KorvelResultStatus status = KorvelResultStatusError;
        String message ("kept");
        EXPECT_TRUE (device->XvalidateDeviceForSave (status, message));
        EXPECT_EQ (status, KorvelResultStatusOK);
        EXPECT_EQ (message, String ("kept"));
    }
}

// Besides returning the page, the call adds it to the device, which then has one child. On failure
// it returns null, logs one error and leaves the device without children.
TEST_F (XVawenDeviceTest, TheDefaultPageComesFromTheEmbeddedPageTheModelNames)
{
    for (const KorvelObjectID id : { C_vawenID, C_merlaID })
    {
        auto device = xdevice (nullptr, id);
        auto* page = dynamic_cast<VawenPanelContainer*> (device->XcreateDefaultChild());
        ASSERT_NE (page, nullptr);
        EXPECT_EQ (device->XgetNumberOfChild(), 1);
        EXPECT_EQ (page->XgetComponentName(), String ("Page 1"));
        EXPECT_EQ (page->XgetNumberOfChild(), 6);
    }

    // A device without a model definition has no page to take.
    XVawenDevice bare;
    XLogCapture log;
    EXPECT_EQ (bare.XcreateDefaultChild(), nullptr);
    EXPECT_EQ (bare.XgetNumberOfChild(), 0);
    EXPECT_EQ (log.XcountErrorLines ("XVawenDevice::XcreateDefaultChild: Error creating child Vawen panel"), 1);
}

//==============================================================================
// The element.
TEST_F (XVawenDeviceTest, OwnAttributesAreWrittenOnlyWhenSetAndReadBack)
{
    // Each row gives the attributes to read and the exact text expected back, with its order and
    // escaping.
    struct Row
    {
        const char* name;
        const char* read;           // own attributes of the element read
        const char* written;        // what the device writes after its base attributes
    };
    // What is written need not look like what was read: a bare apostrophe comes back as &apos;.
    // The repeated driver 4000001 stays in the text, although the getter hands out each id once.
    const Row rows[] = {
        { "defaults", "", "" },
        { "passwords with entities", "PASSWORD=\"1&amp;&lt;2\" CTRL_PASSWORD=\"'9&quot;\"",
          " PASSWORD=\"1&amp;&lt;2\" CTRL_PASSWORD=\"&apos;9&quot;\"" },
        { "logo of three bytes", "LOGO=\"Lobby &gt; logo.png\" LOGO_DATA=\"3.AHv.\"",
          " LOGO=\"Lobby &gt; logo.png\" LOGO_DATA=\"3.AHv.\"" },
        { "drivers", "INSTALLED_DRIVERS=\"4000001 12 4000001\"", " INSTALLED_DRIVERS=\"4000001 12 4000001\"" },
        { "all", "PASSWORD=\"1234\" CTRL_PASSWORD=\"5678\" LOGO=\"l\" LOGO_DATA=\"3.AHv.\" INSTALLED_DRIVERS=\"7\"",
          " PASSWORD=\"1234\" CTRL_PASSWORD=\"5678\" LOGO=\"l\" LOGO_DATA=\"3.AHv.\" INSTALLED_DRIVERS=\"7\"" },
    };

    // What a device without attributes of its own writes. Own attributes come after it, so cutting
    // this prefix off leaves just the part a row describes; that needs the same id and name in
    // every device compared.
    const String base = xwriteAttributes (*xread (""));
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto device = xread (row.read);
        const String attributes = xwriteAttributes (*device);
        // ASSERT, because cutting at base.length() means nothing if the text does not begin with
        // the base.
        ASSERT_TRUE (attributes.startsWith (base));
        EXPECT_EQ (attributes.substring (base.length()), String (row.written));

        // Read back, the device writes the same again.
        auto copy = xdevice();
        // The parsed element is a temporary that lives until the end of this statement, long
        // enough for the load.
        ASSERT_TRUE (copy->XloadXMLAttribute (xparse ("<VAWEN_DEVICE" + attributes + "/>").get()));
        EXPECT_EQ (copy->XgetConfigPassword(), device->XgetConfigPassword());
        EXPECT_EQ (xwriteAttributes (*copy), attributes);
    }

    // The number before the full stop is the count of bytes, and the text after it decodes to 1,
    // 2, 3.
    auto logo = xread ("LOGO_DATA=\"3.AHv.\"");
    size_t size = 0;
    const auto* bytes = static_cast<const uint8*> (logo->XgetLogoData (size));
    ASSERT_EQ (size, 3u);
    EXPECT_EQ (bytes[0], 1);
    EXPECT_EQ (bytes[1], 2);
    EXPECT_EQ (bytes[2], 3);
    EXPECT_EQ (xread ("PASSWORD=\"1&amp;&lt;2\"")->XgetConfigPassword(), String ("1&<2"));
}

// With a page inside, the element has a start and an end tag and the page stands between them.
// PASSWORD is the last attribute here, so the bracket that closes the start tag follows it at
// once.
TEST_F (XVawenDeviceTest, TheElementFramesThePagesInTheVawenTag)
{
    auto device = xread ("PASSWORD=\"1234\"");
    xaddPage (*device);
    const String text = xwrite (*device);
    EXPECT_TRUE (text.startsWith ("\n<VAWEN_DEVICE DEF_ID=\"701021\"")) << text;
    EXPECT_TRUE (text.contains (" PASSWORD=\"1234\">"));
    EXPECT_TRUE (text.contains ("\n<VAWEN_PANEL"));
    EXPECT_TRUE (text.endsWith ("\n</VAWEN_DEVICE>"));
}

// An absent LOGO_DATA, one without the full stop and one whose count the decoder refuses leave
// the logo as it was; the refused count is logged before anything is allocated.
TEST_F (XVawenDeviceTest, LogoDataWithACountPastTheBoundIsRefusedAndTheLogoKept)
{
    struct Row { const char* name; const char* attribute; int errors; };
    // The row of nines is more than 64 bits can hold (at most 18446744073709551615), so it also
    // covers a count that could wrap round to a small one.
    const Row rows[] = {
        { "absent", "", 0 },
        { "no full stop", "LOGO_DATA=\"3AHv.\"", 0 },
        { "count past the bound", "LOGO_DATA=\"2097153.AAAA\"", 1 },
        { "count far past the bound", "LOGO_DATA=\"99999999999999999999.AAAA\"", 1 },
        { "negative count", "LOGO_DATA=\"-5.AAAA\"", 1 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Every row starts from a device that has a logo of three bytes; a size of 3 after the
        // second load shows that the logo was kept.
        auto device = xread ("LOGO_DATA=\"3.AHv.\"");
        // Made after the first load, so that only the lines of the row's own element are counted.
        XLogCapture log;
        xload (*device, row.attribute);
        size_t size = 0;
        device->XgetLogoData (size);
        EXPECT_EQ (size, 3u);
        EXPECT_EQ (log.XcountLinesContaining ("XVawenDevice::XloadXMLAttribute: picture data refused"), row.errors);
    }
}

// Two blanks in a row or a token that is no number name no driver: reading them as driver 0
// would send the unit looking for a driver that does not exist.
TEST_F (XVawenDeviceTest, InstalledDriversSkipTokensThatAreNoDriverIDAndStopAtTheBound)
{
    // The last two numbers count log lines: one for each token skipped, and one in all when the
    // bound cuts the list.
    struct Row
    {
        const char* name;
        const char* value;
        int bound;
        Array<unsigned int> expected;
        int skippedLines;
        int boundLines;
    };
    // "12  34" splits into 12, an empty token and 34, hence one skipped line. 4294967295 is the
    // largest value of 32 bits and is kept, while 4294967296 is skipped. With a bound of 2, "1 2 3
    // 4" keeps 1 and 2 and logs a single line for the rest.
    const Row rows[] = {
        { "two blanks", "12  34", 256, { 12u, 34u }, 1, 0 },
        { "letters and signs", "12 x -3 3.5 34", 256, { 12u, 34u }, 3, 0 },
        { "past 32 bits", "4294967295 4294967296", 256, { 4294967295u }, 1, 0 },
        { "duplicates kept", "5 5", 256, { 5u, 5u }, 0, 0 },
        { "bound", "1 2 3 4", 2, { 1u, 2u }, 0, 1 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Has to be set before the element is read, as the bound applies while the list is loaded.
        XTaldorControlDevice::C_settings.maxLuaDrivers = row.bound;
        LogLevelScope level (XLogLevelWarning);
        XLogCapture log;
        auto device = xread ("INSTALLED_DRIVERS=\"" + XXMLUtility::XconvertTextForXML (row.value) + "\"");
        Array<unsigned int> ids;
        // The return value and the array differ on purpose: the call returns the length of the
        // stored list, repeats included, but fills the array without them. For "5 5" it returns 2
        // and the array holds one 5.
        EXPECT_EQ (device->XgetListOfLocallyInstalledLuaDriverID (ids), row.expected.size());
        Array<unsigned int> unique;
        for (auto id : row.expected)
            unique.addIfNotAlreadyThere (id);
        EXPECT_EQ (ids, unique);
        EXPECT_EQ (log.XcountLinesContaining ("XVawenDevice::XloadXMLAttribute: Skipping invalid Lua driver ID"), row.skippedLines);
        EXPECT_EQ (log.XcountLinesContaining ("XVawenDevice::XloadXMLAttribute: More than"), row.boundLines);
    }
}

// Two cases that end differently. A VAWEN_PANEL whose DEF_ID names another kind of panel makes the
// whole load fail and adds no child; an element with another tag is passed over, and the load
// still succeeds with the good page.
TEST_F (XVawenDeviceTest, OnlyVawenPagesAreReadAsChildren)
{
    auto device = xdevice();
    XLogCapture log;
    auto element = xparse ("<VAWEN_DEVICE DEF_ID=\"701021\"><VAWEN_PANEL DEF_ID=\"130020\" NAME=\"Touch\"/></VAWEN_DEVICE>");
    EXPECT_FALSE (device->XloadXML (element.get()));
    EXPECT_EQ (device->XgetNumberOfChild(), 0);

    auto good = xdevice();
    EXPECT_TRUE (good->XloadXML (xparse ("<VAWEN_DEVICE DEF_ID=\"701021\"><VAWEN_PANEL DEF_ID=\"130023\" NAME=\"P\"/>"
                                         "<TALDOR_PANEL DEF_ID=\"130020\"/></VAWEN_DEVICE>").get()));
    EXPECT_EQ (good->XgetNumberOfChild(), 1);
    EXPECT_NE (dynamic_cast<VawenPanelContainer*> (good->XgetAllChildrenArray().getFirst()), nullptr);
}

// Both models are written with the same tag, so only DEF_ID tells them apart: 701026 here, 701021
// for the other.
TEST_F (XVawenDeviceTest, AMerlaDeviceComesBackAsAMerlaDevice)
{
    auto merla = xdevice<XQvdMerlaDevice> (nullptr, C_merlaID, "Merla");
    const String text = xwrite (*merla);
    EXPECT_TRUE (text.startsWith ("\n<VAWEN_DEVICE DEF_ID=\"701026\""));

    auto element = xparse (text);
    // The type is taken from the element, not from the test, the way a reader of a file has to
    // find it.
    std::unique_ptr<XBaseObject> read (XBaseObject::XcreateObject (XBaseObject::XgetXMLObjectType (element.get()), nullptr, nullptr));
    ASSERT_NE (dynamic_cast<XQvdMerlaDevice*> (read.get()), nullptr);
    EXPECT_TRUE (read->XloadXML (element.get()));
    EXPECT_EQ (dynamic_cast<XQvdMerlaDevice*> (read.get())->XgetComponentName(), String ("Merla"));
}

// The driver list is the one attribute left out: the source has driver 9 and the target's list
// stays empty. A target of another class is refused with one logged error.
TEST_F (XVawenDeviceTest, CloneCopiesPasswordsAndLogoButNotTheDriverList)
{
    auto source = xread ("PASSWORD=\"1234\" CTRL_PASSWORD=\"5678\" LOGO=\"l.png\" LOGO_DATA=\"3.AHv.\" INSTALLED_DRIVERS=\"9\"");
    auto target = xdevice();
    source->XobjectClone (target.get(), true);
    EXPECT_EQ (target->XgetConfigPassword(), String ("1234"));
    EXPECT_EQ (target->XgetControlPassword(), String ("5678"));
    EXPECT_EQ (target->XgetLogoName(), String ("l.png"));
    EXPECT_EQ (target->XgetLogoMemoryBlock(), source->XgetLogoMemoryBlock());
    Array<unsigned int> drivers;
    EXPECT_EQ (target->XgetListOfLocallyInstalledLuaDriverID (drivers), 0);

    XModelTest::XTestLeaf leaf;
    XLogCapture log;
    source->XobjectClone (&leaf, true);
    EXPECT_EQ (log.XcountErrorLines ("XVawenDevice::XobjectClone: Invalid object type!"), 1);
}

//==============================================================================
// Properties.
TEST_F (XVawenDeviceTest, PasswordsAreOfferedWithTheEntryFlagRule)
{
    auto device = xread ("PASSWORD=\"1234\" CTRL_PASSWORD=\"5678\"");
    struct Row { bool editing, movable, nonEditable, readOnly; };
    // A password can be changed only when editing and movable are both true and the device is not
    // marked non-editable. Of the five rows only { true, true, false } gives a writable property.
    const Row rows[] = {
        { false, false, false, true }, { true, false, false, true }, { false, true, false, true },
        { true, true, false, false }, { true, true, true, true },
    };
    for (const auto& row : rows)
    {
        // The device is shared by all rows, so the flag is set every time and does not carry over
        // from the row before.
        device->XsetNonEditable (row.nonEditable);
        XPropertyDataList list;
        ASSERT_TRUE (device->XloadPropertyAttributes (list, row.editing, row.movable));
        EXPECT_EQ (list.XgetData (XVawenDevice::C_propertyPassword).toString(), String ("1234"));
        EXPECT_EQ (list.XgetData (XVawenDevice::C_propertyControlPassword).toString(), String ("5678"));
        EXPECT_EQ (list.XgetPropertyDataObject (XVawenDevice::C_propertyPassword).readOnly, row.readOnly);
        EXPECT_EQ (list.XgetPropertyDataObject (XVawenDevice::C_propertyControlPassword).readOnly, row.readOnly);
    }
}

// A refused value changes nothing: the stored password stays, the modified flag stays off and one
// message is shown. An accepted one is stored, marks the device modified and shows none.
TEST_F (XVawenDeviceTest, OnlyEmptyOrFourDigitPasswordsAreStored)
{
    struct Row { const char* typed; bool accepted; };
    // " 123" has four characters but the blank is no digit, and "0042" has to keep its zeros, so
    // the password is handled as text and not as a number.
    const Row rows[] = { { "123", false }, { "12345", false }, { "12a4", false }, { " 123", false }, { "", true }, { "0042", true } };

    for (const auto property : { XVawenDevice::C_propertyPassword, XVawenDevice::C_propertyControlPassword })
        for (const auto& row : rows)
        {
            SCOPED_TRACE (String ((int) property) + " '" + row.typed + "'");
            // The two passwords differ, so a value stored under the wrong property would show up
            // in the checks of the other one.
            auto device = xread ("PASSWORD=\"1111\" CTRL_PASSWORD=\"2222\"");
            // Cleared after the device is set up, so that the flag checked below can come only
            // from the update.
            device->XsetModifiedState (false);
            XModelTest::XScriptedResponder responder;
            var value (row.typed);
            EXPECT_EQ (device->XupdatePropertyAttributes (property, value), row.accepted);

            const String& stored = property == XVawenDevice::C_propertyPassword ? device->XgetConfigPassword() : device->XgetControlPassword();
            const String& other = property == XVawenDevice::C_propertyPassword ? device->XgetControlPassword() : device->XgetConfigPassword();
            EXPECT_EQ (stored, row.accepted ? String (row.typed) : String (property == XVawenDevice::C_propertyPassword ? "1111" : "2222"));
            EXPECT_EQ (other, String (property == XVawenDevice::C_propertyPassword ? "2222" : "1111"));
            EXPECT_EQ (device->XisModified(), row.accepted);
            EXPECT_EQ (responder.texts, row.accepted ? StringArray() : StringArray (XLiteral::XgetString (424)));
        }

    // An empty password removes the attribute.
    auto device = xread ("PASSWORD=\"1111\"");
    // Goes through the same update as a typed value; the search below would also find
    // CTRL_PASSWORD, which this device never had.
    var empty (String {});
    ASSERT_TRUE (device->XupdatePropertyAttributes (XVawenDevice::C_propertyPassword, empty));
    EXPECT_FALSE (xwriteAttributes (*device).contains ("PASSWORD"));

    // An id that is neither of the password properties is not handled, and the call returns false.
    var other (5);
    EXPECT_FALSE (device->XupdatePropertyAttributes ((KorvelPropertyID) 173, other));
}

// Unlike the passwords, the name is set directly; the setter itself has to mark the device, or the
// change could be missed when the project is saved.
TEST_F (XVawenDeviceTest, TheLogoNameMarksTheDeviceModified)
{
    auto device = xdevice();
    device->XsetModifiedState (false);
    device->XsetLogoName ("new.png");
    EXPECT_EQ (device->XgetLogoName(), String ("new.png"));
    EXPECT_TRUE (device->XisModified());
}

//==============================================================================
// The panel file.
TEST_F (XVawenDeviceTest, ThePanelFileIsWrittenOwnerOnlyAndReadsBack)
{
    auto device = xconfigured (nullptr, "1234", "5678", { 12u, 34u }, true);
    xaddPage (*device);
    // Set on purpose, so that the check after the save shows that a successful save clears the
    // flag.
    device->XsetModifiedState (true);

    const File target = folder.XgetFile ("Wall.xml");
    // Opened before the save, so that it also catches a password written to the log on the way.
    XLogCapture log;
    ASSERT_TRUE (device->XsaveVawenDeviceXML (target.getFullPathName()));
    EXPECT_FALSE (device->XisModified());
    // It holds the passwords: readable by its owner only, and no temporary file stays.
    EXPECT_EQ (xpermissions (target), 0600);
    EXPECT_EQ (xdataFiles(), StringArray ("Wall.xml"));
    EXPECT_FALSE (log.XgetText().contains ("1234"));

    const String text = target.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n  <KORVEL_HEADER XML_TYPE=\"13\"")) << text;
    EXPECT_TRUE (text.contains ("></KORVEL_HEADER>\n<VAWEN_DEVICE DEF_ID=\"701021\""));
    EXPECT_TRUE (text.endsWith ("\n</VAWEN_DEVICE></KORVEL>"));

    // Starts without passwords, logo or pages, so everything compared below must have come out of
    // the file.
    auto copy = xdevice();
    ASSERT_TRUE (copy->XloadVawenDeviceXML (target.getFullPathName()));
    EXPECT_EQ (copy->XgetConfigPassword(), String ("1234"));
    EXPECT_EQ (copy->XgetControlPassword(), String ("5678"));
    EXPECT_EQ (copy->XgetLogoMemoryBlock(), device->XgetLogoMemoryBlock());
    EXPECT_EQ (copy->XgetNumberOfChild(), 1);
    EXPECT_TRUE (xwrite (*copy).contains (" PASSWORD=\"1234\" CTRL_PASSWORD=\"5678\" LOGO=\"l\" LOGO_DATA=\"3.AHv.\" INSTALLED_DRIVERS=\"12 34\">"));
}

// The refusals report in different ways: a file of another XML type gives the user a message,
// while a missing, cut or deviceless file leaves one log line. In every case the load returns
// false.
TEST_F (XVawenDeviceTest, APanelFileThatIsNotOneIsRefused)
{
    // The device element in it is complete and has a password; only XML_TYPE differs from the 13
    // of a panel file. The password must stay empty, so the type has to be checked before the
    // device is read.
    folder.XwriteFile ("project.xml", "<?xml version=\"1.0\"?><KORVEL><KORVEL_HEADER XML_TYPE=\"4\"/><VAWEN_DEVICE DEF_ID=\"701021\" "
                                      "PASSWORD=\"1234\"/></KORVEL>");
    // The header is right but there is no device element, so this file gets past the type check
    // and fails at the next one.
    folder.XwriteFile ("empty.xml", "<?xml version=\"1.0\"?><KORVEL><KORVEL_HEADER XML_TYPE=\"13\"/><PANEL/></KORVEL>");
    // Ends inside a tag, so that parsing itself fails. The third file of the table, gone.xml, is
    // never written.
    folder.XwriteFile ("cut.xml", "<?xml version=\"1.0\"?><KORVEL><KORVEL_HEADER XML_TYPE=\"13\"/><VAWEN_DEVICE");

    {
        auto device = xdevice();
        XModelTest::XScriptedResponder responder;
        EXPECT_FALSE (device->XloadVawenDeviceXML (folder.XgetFile ("project.xml").getFullPathName()));
        EXPECT_EQ (responder.texts, StringArray (XLiteral::XgetString (2)));
        EXPECT_TRUE (device->XgetConfigPassword().isEmpty());
    }

    struct Row { const char* file; const char* logged; };
    const Row rows[] = {
        { "gone.xml", "XVawenDevice::XloadVawenDeviceXML: Panel Device file does not exists!" },
        { "empty.xml", "XVawenDevice::XloadVawenDeviceXML: Panel Device Node not found, Invalid XML file!" },
        { "cut.xml", "XVawenDevice::XloadVawenDeviceXML: Cannot parse " },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.file);
        auto device = xdevice();
        XLogCapture log;
        EXPECT_FALSE (device->XloadVawenDeviceXML (folder.XgetFile (row.file)));
        EXPECT_EQ (log.XcountLinesContaining (row.logged), 1);
    }
}

//==============================================================================
// Editors.
TEST_F (XVawenDeviceTest, OnlyTheFirstPageGetsAnEditorFromTheDevice)
{
    auto device = xdevice();
    XModelTest::XTestLeaf owner;
    // Starts as multi-page, to show that the call sets the type to single; it does so even when
    // there is no page and it returns false.
    KorvelEditingPanelType type = KorvelEditingPanelMultiPage;
    Array<XBaseObject*> editors;
    {
        XLogCapture log;
        EXPECT_FALSE (device->XcreateObjectEditor (&owner, type, editors));
        EXPECT_EQ (log.XcountErrorLines ("XVawenDevice::XcreateObjectEditor: Not able to obtain Vawen panel for device"), 1);
        EXPECT_EQ (type, KorvelEditingPanelSingle);
    }

    xaddPage (*device);
    // The second page shows that the list gets one editor, not one for each page.
    auto* second = xaddPage (*device);
    type = KorvelEditingPanelMultiPage;
    EXPECT_TRUE (device->XcreateObjectEditor (&owner, type, editors));
    EXPECT_EQ (editors.size(), 1);
    EXPECT_EQ (type, KorvelEditingPanelSingle);

    // Any other page gets its editor through this call. The caller owns the result, hence the
    // unique_ptr.
    std::unique_ptr<XBaseObject> forSecond (device->XcreateObjectEditorForChild (&owner, second));
    EXPECT_NE (forSecond, nullptr);

    // A page of another device is no child of this one, even though it is of the right class, so
    // no editor is made and one error is logged.
    auto other = xdevice();
    auto* foreign = xaddPage (*other);
    XLogCapture log;
    EXPECT_EQ (device->XcreateObjectEditorForChild (&owner, foreign), nullptr);
    EXPECT_EQ (log.XcountErrorLines ("XVawenDevice->XcreateObjectEditorForChild: Child not found!"), 1);

    // The array holds plain pointers and does not delete what they point to.
    for (auto* editor : editors)
        delete editor;
}

//==============================================================================
// Compile.
TEST_F (XVawenDeviceTest, OnlyADeviceMappedToAVawenUnitIsCompiled)
{
    // Declared before the rows, which keep raw pointers to the entries, and outside the loop, so
    // that the units outlive every device mapped to them.
    XVawenUnit vawen ("Wall Unit");
    XPalvetUnit palvet;

    struct Row
    {
        const char* name;
        XPhysicalDevice* unit;
        bool push;
        KorvelResultStatus status;
        const char* target;
        Array<unsigned int> drivers;
        int compiles;
    };
    // All rows compile the same pages, with drivers 4000007 and 4000003 on the first and 4000007
    // on the second. Mapped to a Vawen unit, the list is rebuilt from the pages: 99 goes, the
    // repeat is dropped, two ids remain, and the three keys give three compiles. In the other rows
    // no key is compiled and 99 stays.
    const Row rows[] = {
        { "unmapped", nullptr, false, KorvelResultStatusWarning, "caller", { 99u }, 0 },
        { "mapped to a controller unit", palvet.entry.get(), false, KorvelResultStatusWarning, "caller", { 99u }, 0 },
        { "mapped to a Vawen unit", vawen.entry.get(), true, KorvelResultStatusOK, "Wall Unit", { 4000007u, 4000003u }, 3 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // The journal belongs to the fixture and would otherwise still hold the entries of the row
        // before.
        journal.clear();
        auto device = xconfigured (row.unit, "", "", { 99u });
        xaddPage (*device, { { 0, 4000007 }, { 0, 4000003 } });
        xaddPage (*device, { { 0, 4000007 } });

        XDeviceIDMap all, dsp;
        XDeviceGenericParameterMap generic;
        XDeviceDSPTypeMap types;
        // Starts as the opposite of what is expected, so the check passes only if the compile
        // writes it.
        bool push = ! row.push, online = false;
        String target ("caller"), message;
        KorvelDSPNetlistModifiedType modified = KorvelDSPNetlistUnchanged;
        KorvelResultStatus status = KorvelResultStatusOK;

        // True in every row: a device without a usable unit is reported by the warning status, not
        // by a failed compile, and the target name given by the caller stays.
        EXPECT_TRUE (device->XcompileDevice (all, dsp, generic, types, push, target, online, modified, message, status));
        EXPECT_EQ (push, row.push);
        EXPECT_EQ (status, row.status);
        EXPECT_EQ (target, String (row.target));
        EXPECT_EQ (modified, row.push ? KorvelDSPNetlistNotChecked : KorvelDSPNetlistUnchanged);
        EXPECT_FALSE (online);
        EXPECT_TRUE (message.isEmpty());
        Array<unsigned int> drivers;
        device->XgetListOfLocallyInstalledLuaDriverID (drivers);
        EXPECT_EQ (drivers, row.drivers);
        EXPECT_EQ (journal.size(), row.compiles) << journal.joinIntoString (",");
    }

    // The generic compile refuses a unit of another kind with the not-mapped line.
    auto device = xdevice();
    XDeviceIDMap all, dsp;
    XDeviceGenericParameterMap generic;
    XDeviceDSPTypeMap types;
    KorvelResultStatus status = KorvelResultStatusOK;
    String message;
    // The static form is stricter than the device's own compile: for the same kind of unit it
    // returns false and fills in the message.
    EXPECT_FALSE (XVawenDevice::XgenericCompileVawenDevice (all, dsp, generic, types, {}, "Wall A", palvet.entry.get(), status, message));
    EXPECT_EQ (message, xnotMappedLine ("Wall A"));
}

//==============================================================================
// Push.
TEST_F (XVawenDeviceTest, APushQueuesThePanelImageAndTheDriverListOnTheUnit)
{
    XVawenUnit unit;
    // The drivers are set on the device while the page below uses 4000001. The push has to send
    // "12 34", which tells the stored list apart from one gathered from the pages.
    auto device = xconfigured (unit.entry.get(), "1357", "", { 12u, 34u });
    xaddPage (*device, { { 0, 4000001 } });

    String hash;
    // The second round pushes the unchanged device again and has to give an image with the same
    // hash.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        Array<XPhysicalDevice*> pushed;
        String message;
        XLogCapture log;
        ASSERT_TRUE (device->XpushProjectToPhysicalDevice (pushed, false, false, message));
        EXPECT_TRUE (message.isEmpty()) << message;
        ASSERT_EQ (pushed.size(), 1);
        EXPECT_EQ (pushed[0], unit.entry.get());
        EXPECT_EQ (unit.entry->XisDeviceReady(), KorvelDeviceReadyStatusWaitingForProject);

        // Takes the recorded commands away, so the second round again finds exactly one and not
        // two.
        const auto commands = unit.proxy->take (1);
        ASSERT_EQ (commands.size(), 1);
        EXPECT_TRUE (commands[0].startsWith ("19 object@"));
        // The list of the file read, not rebuilt from the pages.
        EXPECT_TRUE (commands[0].endsWith (" '12 34' 'Wall A'")) << commands[0];

        // The proxy keeps the images of all rounds, so the round is the index.
        auto image = unit.proxy->image (round);
        ASSERT_NE (image, nullptr);
        EXPECT_EQ (image->XgetDeviceID(), C_unitID);
        unsigned int size = 0;
        const auto* bytes = image->XgetPanelConfigBuffer (size);
        // The size limits how much is read, so the text does not depend on a null at the end of
        // the buffer.
        const String text (CharPointer_UTF8 (reinterpret_cast<const char*> (bytes)), size);
        EXPECT_TRUE (text.contains ("<KORVEL_HEADER XML_TYPE=\"13\""));
        EXPECT_TRUE (text.contains ("\n<VAWEN_DEVICE DEF_ID=\"701021\""));
        EXPECT_TRUE (text.contains (" INSTALLED_DRIVERS=\"12 34\""));
        // The page's key has a driver but no generic protocol, so the image carries no protocol
        // part.
        EXPECT_EQ (image->XgetPanelGenericProtocolSize(), 0u);
        if (round == 1)
            EXPECT_EQ (image->XgetHash(), hash);
        // Kept for the next round, after the comparison above has used the earlier value.
        hash = image->XgetHash();
        EXPECT_EQ (hash.length(), 32);

        // Nothing of the push stays behind, and the password reaches no log line.
        EXPECT_TRUE (xdataFiles().isEmpty()) << xdataFiles().joinIntoString (",");
        EXPECT_FALSE (log.XgetText().contains ("1357"));
    }
}

// The page's key names only protocol 2000000. The push looks it up in the table that
// xprovideTables supplies, and the entry's name, WallProtocol, has to turn up in the second buffer
// of the image.
TEST_F (XVawenDeviceTest, TheGenericProtocolsOfThePagesTravelWithTheImage)
{
    XVawenUnit unit;
    auto device = xdevice (unit.entry.get());
    xaddPage (*device, { { C_protocolID, 0 } });

    Array<XPhysicalDevice*> pushed;
    String message;
    ASSERT_TRUE (device->XpushProjectToPhysicalDevice (pushed, false, false, message)) << message;
    EXPECT_EQ (unit.proxy->take (1).size(), 1);

    auto image = unit.proxy->image (0);
    ASSERT_NE (image, nullptr);
    unsigned int size = 0;
    const auto* bytes = image->XgetPanelGenericProtocolBuffer (size);
    ASSERT_GT (size, 0u);
    EXPECT_TRUE (String (CharPointer_UTF8 (reinterpret_cast<const char*> (bytes)), size).contains ("WallProtocol"));
    // The protocol working file stays until the next push rewrites it.
    const String working = String ((int64) C_unitID) + "temp_ControlGenericProtocol.xml";
    // Only the protocol file is left; the panel file written during the push is gone again.
    EXPECT_EQ (xdataFiles(), StringArray (working));
    EXPECT_EQ (xpermissions (folder.XgetFile (working)), 0600);
}

// A device without a Vawen unit fails before the unit is listed as pushed. The refusing unit has a
// Vawen entry and passes that check, so it is listed although its proxy turns the load down.
TEST_F (XVawenDeviceTest, APushThatCannotReachAVawenUnitFailsWithItsLine)
{
    XPalvetUnit palvet;
    XRefusingUnit refusing;

    struct Row
    {
        const char* name;
        XPhysicalDevice* unit;
        String line;
        bool pushedListed;
    };
    const Row rows[] = {
        { "unmapped", nullptr, xnotMappedLine ("Wall A"), false },
        { "mapped to a controller unit", palvet.entry.get(), xnotMappedLine ("Wall A"), false },
        { "the unit refuses", refusing.entry.get(), xline (67, "Wall A"), true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto device = xdevice (row.unit);
        Array<XPhysicalDevice*> pushed;
        // Text that is already there has to stay: the push adds its line to the message, so that a
        // caller can gather the lines of several devices.
        String message ("before\n");
        EXPECT_FALSE (device->XpushProjectToPhysicalDevice (pushed, false, false, message));
        EXPECT_EQ (message, "before\n" + row.line);
        EXPECT_EQ (pushed.size(), row.pushedListed ? 1 : 0);
        // A failed push cleans up as well, also in the last row, where it got as far as the load.
        EXPECT_TRUE (xdataFiles().isEmpty());
    }
    EXPECT_TRUE (palvet.proxy->take (0).isEmpty());
    EXPECT_TRUE (refusing.proxy->take (0).isEmpty());

    // The generic push without an image.
    Array<XPhysicalDevice*> pushed;
    String message;
    XVawenUnit unit;
    // The unit is a proper one here, so only the missing image can be the cause: the line is 68,
    // not the not-mapped one, and the unit is not listed as pushed.
    EXPECT_FALSE (XVawenDevice::XgenericPushProjectToPhysicalDevice ("Wall A", unit.entry.get(), nullptr, pushed, "", message));
    EXPECT_EQ (message, xline (68, "Wall A"));
    EXPECT_TRUE (pushed.isEmpty());
}

TEST_F (XVawenDeviceTest, APanelFileThatCannotBeSavedFailsThePushWithMessage70)
{
    XVawenUnit unit;
    auto device = xdevice (unit.entry.get());
    // The save's temporary file cannot be made (a process that may open no more files); the
    // push's answer is looked at in that process.
    XLogCapture log;
    // A failed EXPECT in the other process would not count in this one, so the conditions are
    // joined into one bool that comes back as 1. Their order matters: the push has to run before
    // its message and its commands are looked at.
    EXPECT_EQ (korveltest::withoutFreeDescriptor ([&]
    {
        Array<XPhysicalDevice*> pushed;
        String message;
        return ! device->XpushProjectToPhysicalDevice (pushed, false, false, message) && message == xline (70, "Wall A")
            && unit.proxy->take (0).isEmpty();
    }), 1);
    EXPECT_EQ (log.XcountErrorLines ("XVawenDevice::XsaveVawenDeviceXML: Error creating temp file"), 1);
    EXPECT_EQ (xdataFiles(), StringArray());
}

// An image without a generic-protocol buffer makes the unit delete its protocol file: when the
// pages use a protocol whose file cannot be made, the push fails and sends nothing, so a local
// file error never takes the unit's protocols away.
TEST_F (XVawenDeviceTest, AGenericProtocolFileThatCannotBeMadeFailsThePushAndSendsNothing)
{
    // Both rows have to end alike, whether the protocol is known but its file cannot be written or
    // the library has no such protocol.
    struct Row { const char* name; unsigned int protocol; bool blockFile; };
    const Row rows[] = {
        { "working file blocked", C_protocolID, true },
        { "protocol not in the library", C_unknownProtocolID, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // A new unit for each row, so that an empty command list speaks for that row alone.
        XVawenUnit unit;
        auto device = xdevice (unit.entry.get());
        xaddPage (*device, { { row.protocol, 0 } });
        const String working = String ((int64) C_unitID) + "temp_ControlGenericProtocol.xml";
        // A file put beneath the working file's name turns that name into a folder, and the push
        // can then write no file there.
        if (row.blockFile)
            folder.XwriteFile (working + "/keep", "x");

        Array<XPhysicalDevice*> pushed;
        String message;
        EXPECT_FALSE (device->XpushProjectToPhysicalDevice (pushed, false, false, message));
        EXPECT_EQ (message, xline (68, "Wall A"));
        // Not listed, unlike a unit that refuses the load: the push stops before it turns to the
        // unit.
        EXPECT_TRUE (pushed.isEmpty());
        EXPECT_TRUE (unit.proxy->take (0).isEmpty());
        // Recursive, because the name may be a folder with a file in it. The rows share the data
        // folder, and what stays would block the next one.
        folder.XgetFile (working).deleteRecursively();
    }
}
