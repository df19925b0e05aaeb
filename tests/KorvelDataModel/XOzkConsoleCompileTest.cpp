#include "KorvelJuceHeader.h"
#include "KorvelDataModel/XDeviceCompileTestSupport.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include "KorvelDataModel/XConsoleModelTestSupport.h"
#include "KorvelDataModel/XPhysicalDeviceTestRecording.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelTouchContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelWebContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectSiteMasterContainers.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDevice/XConsoleDeviceSteps.h"
#include "KorvelDataModel/KorvelDevice/XOzkConsoleDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XDantePhysicalDevice.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XDanteDeviceID.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonPanelDeviceProxies.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonSMDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorPanelDeviceProxies.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XXMLUtility.h"
#include "support/FakeProjectContainer.h"
#include "support/FileSizeLimit.h"
#include "support/RecordingDanteEntry.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <sys/stat.h>

// The console's validation, compile and push, by the compile type of its model: the images each
// shape makes and its push sends and releases, the push file it writes of itself, the lines and
// codes of its failures, and the processor shape's comparison with what its unit holds.
namespace XOzkConsoleCompileTest
{
    using namespace korveltest;
    namespace Steps = XConsoleDeviceSteps;

    constexpr uint64 C_unitID = 512;

    String xline (int row, const String& name)    { return XLiteral::XgetString (row) + name + "\n"; }
    String xcode (const String& code)             { return XLiteral::XgetString (71) + code + "\n"; }
    String xnotMapped (const String& name)        { return XLiteral::XgetString (12) + name + XLiteral::XgetString (15) + "\n"; }

    using XConsoleModelTest::xmodelIDOfType;

    // A recording proxy that also keeps the images each command carried.
    template <typename ProxyClass>
    class KeepingProxy : public Recording<ProxyClass>
    {
    public:
        using Recording<ProxyClass>::Recording;

        bool XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments) override
        {
            {
                const ScopedLock guard (keptLock);
                for (int index = 0; index < arguments.XgetCount(); ++index)
                    if (auto* object = arguments[index].getObject())
                        kept.add (object);
            }
            return Recording<ProxyClass>::XperformRemoteCommand (command, arguments);
        }

        ReferenceCountedArray<ReferenceCountedObject> xkept()    { const ScopedLock guard (keptLock); return kept; }

    private:
        CriticalSection keptLock;
        ReferenceCountedArray<ReferenceCountedObject> kept;
    };

    // A unit of the registry on a keeping proxy of its own class.
    struct Unit
    {
        virtual ~Unit() = default;
        virtual XPhysicalDevice& xentry() = 0;
        virtual StringArray xtake (int count) = 0;
        virtual ReferenceCountedArray<ReferenceCountedObject> xkept() = 0;
        virtual void xsetOnline (bool online) = 0;
        virtual std::vector<String> xdanteCalls() = 0;

        template <typename Image>
        Image* xsent()
        {
            for (auto* object : xkept())
                if (auto* image = dynamic_cast<Image*> (object))
                    return image;
            return nullptr;
        }
    };

    template <typename Proxy, typename Entry, typename Record = XCabrelonDeviceID>
    struct UnitOf : Unit
    {
        explicit UnitOf (const std::function<void (Record&)>& setUp = nullptr) : record (xmakeRecord (setUp)) {}

        static std::unique_ptr<Record> xmakeRecord (const std::function<void (Record&)>& setUp)
        {
            auto made = std::make_unique<Record>();
            made->XsetDeviceID (C_unitID);
            made->XsetDeviceName ("Desk Unit");
            if (setUp != nullptr)
                setUp (*made);
            return made;
        }

        XPhysicalDevice& xentry() override                                 { return entry; }
        StringArray xtake (int count) override                             { return proxy.take (count); }
        ReferenceCountedArray<ReferenceCountedObject> xkept() override     { return proxy.xkept(); }
        void xsetOnline (bool online) override                             { proxy.XsetProxyOnlineStatus (online); }
        std::vector<String> xdanteCalls() override                         { return entry.take(); }

        // The proxy copies the record when it is made: the record comes first.
        std::unique_ptr<Record> record;
        KeepingProxy<Proxy> proxy { record.get() };
        RecordingEntry<Entry> entry { &proxy };
    };

    // The site manager's three lists, as the project's subsystem will make them.
    struct FakeWebServer : public XProjectWebServerContainer                  {};
    struct FakeScheduleList : public XProjectScheduleContainer                {};
    struct FakeThirdPartyTable : public XProjectThirdPartyControlContainer    {};

    // A console of a model that notes, each time it writes itself, the writer's flags and the
    // files of the data folder with their modes (so the push file is seen from inside the push).
    class WatchedConsole : public XOzkConsoleDevice
    {
    public:
        WatchedConsole (KorvelObjectID model, XPhysicalDevice* unit, XBaseObject* parent) : XOzkConsoleDevice (unit)
        {
            xreParentObject (parent);
            XreMapObjectID (model);
            XobjectInitialize();
            XsetName ("Desk");
        }

        bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override
        {
            StringArray files;
            for (const auto& entry : RangedDirectoryIterator (File (XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy()), false, "*"))
            {
                struct stat info {};
                const int mode = ::stat (entry.getFile().getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 0777) : -1;
                files.add (entry.getFile().getFileName() + " " + String::formatted ("%o", mode));
            }
            files.sort (false);
            writes.add (files.joinIntoString (", ") + String (" | raw ") + (second ? "1" : "0") + " panel " + (third ? "1" : "0"));
            return XOzkConsoleDevice::XupdateXMLAttribute (stream, second, third);
        }

        StringArray writes;
    };

    using Outcome = XDeviceCompileTest::XCompileOutcome;

    class XOzkConsoleCompileFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (definitions.loaded);
            project.XinitContainerChecker (true, true);
        }

        void TearDown() override    { drainMessages(); }

        // A console of the model of that compile type in the project, with the first documents
        // of its shape, mapped to `unit` when one is given.
        WatchedConsole& xaddConsole (int compileType, XPhysicalDevice* unit)
        {
            const KorvelObjectID model = xmodelIDOfType (compileType);
            EXPECT_NE (model, 0);
            auto* console = new WatchedConsole (model, unit, &project);
            project.XaddChild (console);

            XLogCapture quiet;
            switch (compileType)
            {
                case Steps::C_compileTypeDSP:
                    console->XaddChild (XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, console, nullptr));
                    break;
                case Steps::C_compileTypeMini:
                    console->XaddChild (XBaseObject::XcreateObject (Steps::C_miniPanelObjectID, console, nullptr));
                    break;
                case Steps::C_compileTypeSiteManager:
                {
                    auto* web = new FakeWebServer();
                    auto* page = XBaseObject::XcreateObject (130015, web, nullptr);
                    EXPECT_NE (page, nullptr);
                    if (auto* named = dynamic_cast<XNamedComponent*> (page))
                        named->XsetName ("Lobby");
                    web->XaddChild (page);
                    console->XaddChild (web);
                    console->XaddChild (new FakeThirdPartyTable());
                    console->XaddChild (new FakeScheduleList());
                    break;
                }
                default:
                    console->XcreateDefaultChild();
                    break;
            }
            return *console;
        }

        static Outcome xcompile (XBaseDevice& device, const String& earlier = {})
        {
            return XDeviceCompileTest::xcompileDevice (device, KorvelDSPNetlistNotChecked, earlier);
        }

        StringArray xleftovers() const
        {
            StringArray names;
            for (const auto& entry : RangedDirectoryIterator (data.folder, false, "*", File::findFilesAndDirectories))
                if (! entry.isDirectory())
                    names.add (entry.getFile().getFileName());
            return names;
        }

        XCardTest::XEmbeddedDefinitions definitions;
        XDefinitionTest::XDataFolderScope data;
        FakeSchematicMaker schematics;
        // The units outlive the project, which owns the consoles mapped to them.
        std::vector<std::unique_ptr<Unit>> units;
        FakeProjectContainer project;
    };

    // What a panel file of the console holds as the push writes it: the header of its type, the
    // console under the element name with the model writer's flags, the footer.
    String xpanelFile (XOzkConsoleDevice& console, KorvelXMLType type, const String& tag, bool rawRanges)
    {
        const File file = File::createTempFile ("expected");
        bool written = false;
        {
            FileOutputStream stream (file);
            written = XXMLUtility::XwriteXMLHeader (&stream, type) && console.XupdateXMLWithNodeName (&stream, tag, false, rawRanges, true)
                   && XXMLUtility::XwriteXMLFooter (&stream);
        }
        const String text = written ? file.loadFileAsString() : String ("<not written>");
        file.deleteFile();
        return text;
    }

    String xbufferText (const unsigned char* bytes, unsigned int size)
    {
        return bytes != nullptr ? String::fromUTF8 ((const char*) bytes, (int) size) : String ("<no buffer>");
    }

    //==============================================================================
    // Each shape of the console: the images its compile holds, the push file it writes of
    // itself (name, header type, element, writer flags; owner-only and gone after the push), the
    // images the unit is handed, and the release of them all after the push.
    TEST_F (XOzkConsoleCompileFixture, EachShapeCompilesItsImagesAndPushesThemOnce)
    {
        enum Image { netlist = 1, panel = 2, miniPanel = 4, panelImages = 8, webFiles = 16, schematic = 32 };

        struct Row
        {
            const char* name;
            int type;
            std::function<std::unique_ptr<Unit>()> unit;
            int images;                 // what the compile holds
            const char* pushFile;       // after the device ID; empty for none
            KorvelXMLType header;
            const char* tag;
            bool rawRanges;
            int loads;                  // commands the unit is handed by the push
        };

        const Row rows[] = {
            { "processor", Steps::C_compileTypeDSP,
              [] { return std::make_unique<UnitOf<XCabrelonDSPDeviceProxy, XCabrelonDSPPhysicalDevice>>(); },
              netlist | schematic, "", KorvelXMLTypeNone, "", false, 1 },
            { "touch panel", Steps::C_compileTypeTouch,
              [] { return std::make_unique<UnitOf<XCabrelonTouchDeviceProxy, XCabrelonTouchPhysicalDevice>>(); },
              panel | panelImages, "temp_PanelDevice.xml", KorvelXMLTypeControlPanel, "OZKPANEL_TOUCH_DEVICE", true, 1 },
            { "mini panel", Steps::C_compileTypeMini,
              [] { return std::make_unique<UnitOf<XCabrelonMiniDeviceProxy, XCabrelonMiniPhysicalDevice>>(); },
              miniPanel | schematic, "temp_PanelSchematic.xml", KorvelXMLTypeMiniPanel, "OZKPANEL_MINI_DEVICE", false, 1 },
            { "PC panel", Steps::C_compileTypePC,
              [] { return std::make_unique<UnitOf<XCabrelonPCDeviceProxy, XCabrelonPCPhysicalDevice>>(); },
              panel | panelImages, "temp_PCPanelDevice.xml", KorvelXMLTypeControlPanel, "OZKPANEL_PC_DEVICE", false, 1 },
            { "site manager", Steps::C_compileTypeSiteManager,
              [] { return std::make_unique<UnitOf<XCabrelonSMDeviceProxy, XCabrelonSMPhysicalDevice>>(); },
              webFiles | panelImages, "", KorvelXMLTypeNone, "", false, 1 },
            { "controller", Steps::C_compileTypeTaldorControl,
              [] { return std::make_unique<UnitOf<XTaldorControlDeviceProxy, XTaldorControlPhysicalDevice>>(); },
              panel, "temp_TaldorControlDevice.xml", KorvelXMLTypeControlPanel, "TALDOR_CONTROL_DEVICE", true, 1 },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            units.push_back (row.unit());
            auto& unit = *units.back();
            unit.xsetOnline (true);
            auto& console = xaddConsole (row.type, &unit.xentry());
            ASSERT_EQ (console.XgetMappedDeviceID(), C_unitID);

            KorvelResultStatus status = KorvelResultStatusWarning;
            String message ("earlier\n");
            {
                XLogCapture log;
                EXPECT_TRUE (console.XvalidateDeviceForSave (status, message));
            }
            // A step never writes success over what an earlier step reported.
            EXPECT_EQ (status, KorvelResultStatusWarning);
            EXPECT_EQ (message, "earlier\n");

            XLogCapture log;
            const auto outcome = xcompile (console);
            ASSERT_TRUE (outcome.result) << outcome.message << log.XgetText();
            EXPECT_TRUE (outcome.mapped);
            EXPECT_TRUE (outcome.online);
            EXPECT_EQ (outcome.name, "Desk Unit");
            EXPECT_EQ (outcome.status, KorvelResultStatusOK);
            EXPECT_EQ (outcome.message, "");

            const auto held = [&console]
            {
                return (console.XgetCompiledNetlist() != nullptr ? netlist : 0) | (console.XgetPanelConfig() != nullptr ? panel : 0)
                     | (console.XgetMiniPanelConfig() != nullptr ? miniPanel : 0)
                     | (console.XgetPanelImageConfig() != nullptr ? panelImages : 0)
                     | (console.XgetWebFileListConfig() != nullptr ? webFiles : 0)
                     | (console.XgetCompiledSchematic() != nullptr ? schematic : 0);
            };
            EXPECT_EQ (held(), row.images);
            if (console.XgetPanelConfig() != nullptr)
                EXPECT_EQ (console.XgetPanelConfig()->XgetDeviceID(), C_unitID);
            if (console.XgetPanelImageConfig() != nullptr)
                EXPECT_EQ (console.XgetPanelImageConfig()->XgetDeviceID(), C_unitID);

            console.writes.clear();
            Array<XPhysicalDevice*> pushed;
            message = "earlier\n";
            EXPECT_TRUE (console.XpushProjectToPhysicalDevice (pushed, true, false, message)) << message << log.XgetText();
            EXPECT_EQ (message, "earlier\n");
            EXPECT_EQ (pushed, Array<XPhysicalDevice*> (&unit.xentry()));
            EXPECT_EQ (unit.xtake (row.loads).size(), row.loads);
            EXPECT_EQ (held(), 0);
            EXPECT_TRUE (xleftovers().isEmpty()) << xleftovers().joinIntoString (", ");

            const String pushFile (row.pushFile);
            if (pushFile.isEmpty())
            {
                EXPECT_TRUE (console.writes.isEmpty()) << console.writes.joinIntoString ("\n");
            }
            else
            {
                // Written once, into a file of its own that nobody else may read.
                ASSERT_EQ (console.writes.size(), 1);
                EXPECT_TRUE (console.writes[0].contains (String (C_unitID) + pushFile + " 600")) << console.writes[0];
                EXPECT_TRUE (console.writes[0].endsWith (String (" | raw ") + (row.rawRanges ? "1" : "0") + " panel 1")) << console.writes[0];

                // The unit gets the file as the image that travels.
                const String expected = xpanelFile (console, row.header, row.tag, row.rawRanges);
                EXPECT_TRUE (expected.contains ("\n<" + String (row.tag) + " ")) << expected;
                unsigned int size = 0;
                if (row.type == Steps::C_compileTypeMini)
                {
                    auto* sent = unit.xsent<XDSPKorvelSchematic>();
                    ASSERT_NE (sent, nullptr);
                    const auto* bytes = sent->XgetSchematicBuffer (size);
                    EXPECT_EQ (xbufferText (bytes, size), expected);
                    EXPECT_NE (unit.xsent<XCabrelonMiniPanelConfig>(), nullptr);
                }
                else
                {
                    auto* sent = unit.xsent<XCabrelonPanelConfig>();
                    ASSERT_NE (sent, nullptr);
                    const auto* bytes = sent->XgetPanelConfigBuffer (size);
                    EXPECT_EQ (xbufferText (bytes, size), expected);
                    EXPECT_EQ (sent->XgetDeviceID(), C_unitID);
                }
            }

            if ((row.images & panelImages) != 0)
                EXPECT_NE (unit.xsent<XCabrelonPanelImageConfig>(), nullptr);
            if ((row.images & webFiles) != 0)
                EXPECT_NE (unit.xsent<XCabrelonWebFileListConfig>(), nullptr);
            if ((row.images & netlist) != 0)
                EXPECT_NE (unit.xsent<XDSPKorvelNetlist>(), nullptr);

            // A second push finds nothing to send and says so; the unit is handed nothing.
            pushed.clear();
            message.clear();
            EXPECT_FALSE (console.XpushProjectToPhysicalDevice (pushed, true, false, message));
            EXPECT_EQ (message, xline (68, console.XgetComponentName()));
            EXPECT_TRUE (pushed.isEmpty());
        }
    }

    //==============================================================================
    // Validation, compile and push say why they fail: the codes without a model definition or a
    // project, the not-mapped cases, the model with nothing of its own.
    TEST_F (XOzkConsoleCompileFixture, CodesAndThePassedOverCases)
    {
        units.push_back (std::make_unique<UnitOf<XCabrelonTouchDeviceProxy, XCabrelonTouchPhysicalDevice>>());
        auto& unit = *units.back();

        // No model definition: VAL0001, COM0001 and PSH0001, status 2.
        {
            auto* bare = new WatchedConsole (0, &unit.xentry(), &project);
            project.XaddChild (bare);
            KorvelResultStatus status = KorvelResultStatusOK;
            String message ("earlier\n");
            EXPECT_FALSE (bare->XvalidateDeviceForSave (status, message));
            EXPECT_EQ (status, KorvelResultStatusError);
            EXPECT_EQ (message, "earlier\n" + xcode ("VAL0001"));

            const auto outcome = xcompile (*bare, "earlier\n");
            EXPECT_FALSE (outcome.result);
            EXPECT_TRUE (outcome.mapped);
            EXPECT_EQ (outcome.status, KorvelResultStatusError);
            EXPECT_EQ (outcome.message, "earlier\n" + xcode ("COM0001"));

            Array<XPhysicalDevice*> pushed;
            message = "earlier\n";
            EXPECT_FALSE (bare->XpushProjectToPhysicalDevice (pushed, true, false, message));
            EXPECT_EQ (message, "earlier\n" + xcode ("PSH0001"));
        }

        // Outside a project: COM0001.
        {
            WatchedConsole loose (xmodelIDOfType (Steps::C_compileTypeTouch), &unit.xentry(), nullptr);
            const auto outcome = xcompile (loose);
            EXPECT_FALSE (outcome.result);
            EXPECT_EQ (outcome.status, KorvelResultStatusError);
            EXPECT_EQ (outcome.message, xcode ("COM0001"));
        }

        // Unmapped: passed over with status 1 and no line; its push says it is not mapped.
        {
            auto& unmapped = xaddConsole (Steps::C_compileTypeTouch, nullptr);
            const auto outcome = xcompile (unmapped);
            EXPECT_TRUE (outcome.result);
            EXPECT_FALSE (outcome.mapped);
            EXPECT_EQ (outcome.status, KorvelResultStatusWarning);
            EXPECT_EQ (outcome.message, "");
            EXPECT_EQ (unmapped.XgetPanelConfig(), nullptr);

            Array<XPhysicalDevice*> pushed;
            String message;
            EXPECT_FALSE (unmapped.XpushProjectToPhysicalDevice (pushed, true, false, message));
            EXPECT_EQ (message, xnotMapped (unmapped.XgetComponentName()));
        }

        // A processor mapped to a unit of another family: status 2, no line, no images.
        {
            auto& processor = xaddConsole (Steps::C_compileTypeDSP, &unit.xentry());
            const auto outcome = xcompile (processor);
            EXPECT_FALSE (outcome.result);
            EXPECT_EQ (outcome.status, KorvelResultStatusError);
            EXPECT_EQ (outcome.message, "");
            EXPECT_EQ (processor.XgetCompiledNetlist(), nullptr);
        }
        EXPECT_TRUE (unit.xtake (0).isEmpty());
    }

    // A console whose model has nothing of its own validates, compiles nothing and pushes only
    // the Dante step; a push of another shape that fails runs no Dante step.
    TEST_F (XOzkConsoleCompileFixture, AModelWithNothingOfItsOwnPushesOnlyTheDanteStep)
    {
        using DanteUnit = UnitOf<XDanteDeviceProxy, XDantePhysicalDevice, XDanteDeviceID>;
        for (const int type : { (int) Steps::C_compileTypeTaldorDSP, (int) Steps::C_compileTypeTouch })
        {
            SCOPED_TRACE (type);
            auto made = std::make_unique<DanteUnit>();
            made->entry.outputs = 1;     // the Dante step clears the one transmit label
            auto& unit = *made;
            units.push_back (std::move (made));
            auto& console = xaddConsole (type, &unit.entry);
            ASSERT_EQ (console.XgetMappedDeviceID(), C_unitID);

            KorvelResultStatus status = KorvelResultStatusWarning;
            String message;
            EXPECT_TRUE (console.XvalidateDeviceForSave (status, message));
            EXPECT_EQ (status, KorvelResultStatusWarning);

            const auto outcome = xcompile (console);
            EXPECT_TRUE (outcome.result) << outcome.message;
            EXPECT_EQ (outcome.message, "");
            EXPECT_FALSE (outcome.online);

            Array<XPhysicalDevice*> pushed;
            const bool nothingOfItsOwn = type == Steps::C_compileTypeTaldorDSP;
            EXPECT_EQ (console.XpushProjectToPhysicalDevice (pushed, true, false, message), nothingOfItsOwn);
            EXPECT_TRUE (pushed.isEmpty());
            EXPECT_EQ (message, nothingOfItsOwn ? String() : xnotMapped (console.XgetComponentName()));
            EXPECT_EQ (unit.entry.take(), nothingOfItsOwn ? std::vector<String> { "XconfigSetDeviceTransmitChannelLabel 0 ''" }
                                                          : std::vector<String>());
            EXPECT_TRUE (unit.proxy.take (0).isEmpty());
            EXPECT_TRUE (xleftovers().isEmpty()) << xleftovers().joinIntoString (", ");
        }
    }

    // A failed compile holds no images and is an error with a line; the site manager without its
    // lists is one too. The save's pre-processing binds the controls of the panel shapes only.
    TEST_F (XOzkConsoleCompileFixture, AFailedCompileHoldsNothingAndSaysWhy)
    {
        units.push_back (std::make_unique<UnitOf<XCabrelonSMDeviceProxy, XCabrelonSMPhysicalDevice>>());
        auto& siteUnit = *units.back();
        auto& site = xaddConsole (Steps::C_compileTypeSiteManager, &siteUnit.xentry());
        site.XremoveChild (site.XgetScheduleContainer());   // deletes it

        const auto outcome = xcompile (site, "earlier\n");
        EXPECT_FALSE (outcome.result);
        EXPECT_EQ (outcome.status, KorvelResultStatusError);
        EXPECT_EQ (outcome.message, "earlier\n" + xcode ("COM0001"));
        EXPECT_EQ (site.XgetWebFileListConfig(), nullptr);
        EXPECT_EQ (site.XgetPanelImageConfig(), nullptr);

        Array<XPhysicalDevice*> pushed;
        String message;
        EXPECT_FALSE (site.XpushProjectToPhysicalDevice (pushed, true, false, message));
        EXPECT_EQ (message, xline (68, site.XgetComponentName()));
        EXPECT_TRUE (siteUnit.xtake (0).isEmpty());

        // A mini console on a unit of another kind: the mini compile's own line, no images.
        units.push_back (std::make_unique<UnitOf<XCabrelonTouchDeviceProxy, XCabrelonTouchPhysicalDevice>>());
        auto& mini = xaddConsole (Steps::C_compileTypeMini, &units.back()->xentry());
        const auto failed = xcompile (mini);
        EXPECT_FALSE (failed.result);
        EXPECT_EQ (failed.status, KorvelResultStatusError);
        EXPECT_EQ (failed.message, xnotMapped (mini.XgetComponentName()));
        EXPECT_EQ (mini.XgetMiniPanelConfig(), nullptr);
        EXPECT_EQ (mini.XgetCompiledSchematic(), nullptr);
    }

    //==============================================================================
    // Online, the processor shape reads as modified unless the unit holds the same netlist, the
    // same schematic and the same hash for every preset slot.
    TEST_F (XOzkConsoleCompileFixture, AProcessorComparesNetlistSchematicAndEveryPresetWithItsUnit)
    {
        project.presetList.addPreset (3, "Evening", true);
        using DSPUnit = UnitOf<XCabrelonDSPDeviceProxy, XCabrelonDSPPhysicalDevice>;

        // The hashes of a compile of the same design, as a unit holding it reports them.
        struct Hashes { String netlist, schematic; StringArray presets; };
        Hashes same;
        {
            units.push_back (std::make_unique<DSPUnit>());
            auto& console = xaddConsole (Steps::C_compileTypeDSP, &units.back()->xentry());
            const auto outcome = xcompile (console);
            ASSERT_TRUE (outcome.result) << outcome.message;
            EXPECT_FALSE (outcome.online);
            EXPECT_EQ (outcome.modified, KorvelDSPNetlistNotChecked);
            same.netlist = console.XgetCompiledNetlist()->XgetHash();
            same.schematic = console.XgetCompiledSchematic()->XgetHash();
            auto* preset = console.XgetCompiledPreset();
            EXPECT_EQ (preset->XgetPresetName (3), "Evening");
            preset->XgenerateAllHash();
            for (unsigned short number = 0; number < 70; ++number)
                same.presets.add (preset->XgetHash (number));
        }

        struct Row { const char* name; std::function<void (Hashes&)> change; KorvelDSPNetlistModifiedType modified; };
        const Row rows[] = {
            { "all equal", [] (Hashes&) {}, KorvelDSPNetlistUnchanged },
            { "preset 3 other", [] (Hashes& h) { h.presets.set (3, "other"); }, KorvelDSPNetlistModified },
            { "preset 69 other", [] (Hashes& h) { h.presets.set (69, "other"); }, KorvelDSPNetlistModified },
            { "schematic other", [] (Hashes& h) { h.schematic = "other"; }, KorvelDSPNetlistModified },
            { "netlist other", [] (Hashes& h) { h.netlist = "other"; }, KorvelDSPNetlistModified },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            Hashes reported = same;
            row.change (reported);
            units.push_back (std::make_unique<DSPUnit> ([&reported] (XCabrelonDeviceID& record)
            {
                record.XsetDeviceNetlistHash (reported.netlist);
                record.XsetDeviceSchematicHash (reported.schematic);
                for (unsigned short number = 0; number < 70; ++number)
                    record.XsetDevicePresetHash (number, reported.presets[number]);
            }));
            units.back()->xsetOnline (true);
            auto& console = xaddConsole (Steps::C_compileTypeDSP, &units.back()->xentry());
            const auto outcome = xcompile (console);
            ASSERT_TRUE (outcome.result) << outcome.message;
            EXPECT_TRUE (outcome.online);
            EXPECT_EQ (outcome.modified, row.modified);
            EXPECT_NE (console.XgetCompiledNetlist(), nullptr);
        }
    }

    //==============================================================================
    // A page that counts its compiles and fails them.
    class CountingPage : public XControlPanelTouchContainer
    {
    public:
        bool XcompilePanel (XDeviceIDMap&, XDeviceIDMap&, XDeviceGenericParameterMap&, XDeviceDSPTypeMap&, KorvelResultStatus& status,
                            String& message) override
        {
            ++compiles;
            status = KorvelResultStatusError;
            message << "page failed\n";
            return false;
        }
        int compiles = 0;
    };

    // Before a save, the touch, PC and controller shapes bind their pages' controls (whatever
    // the pages say); the other shapes compile nothing; no shape keeps an image from it.
    TEST_F (XOzkConsoleCompileFixture, SavePreProcessingCompilesThePagesOfTouchPCAndControllerShapes)
    {
        units.push_back (std::make_unique<UnitOf<XCabrelonTouchDeviceProxy, XCabrelonTouchPhysicalDevice>>());
        for (int type = Steps::C_compileTypeDSP; type <= Steps::C_compileTypeTaldorDSP; ++type)
        {
            SCOPED_TRACE (type);
            auto& console = xaddConsole (type, &units.back()->xentry());
            auto* page = new CountingPage();
            console.XaddChild (page);

            XDeviceIDMap all, dsp;
            XDeviceGenericParameterMap generic;
            XDeviceDSPTypeMap types;
            console.XsaveDevicePreProcessing (all, dsp, generic, types);
            const bool compiles = type == Steps::C_compileTypeTouch || type == Steps::C_compileTypePC
                               || type == Steps::C_compileTypeTaldorControl;
            EXPECT_EQ (page->compiles, compiles ? 1 : 0);
            EXPECT_EQ (console.XgetPanelConfig(), nullptr);
            EXPECT_EQ (console.XgetPanelImageConfig(), nullptr);
        }
    }

    // A push file that cannot be written whole (the disk full after 200 bytes) stops the push
    // with the row 70 line; nothing is sent, no file remains and the images are gone.
    TEST_F (XOzkConsoleCompileFixture, APushFileCutShortStopsThePush)
    {
        units.push_back (std::make_unique<UnitOf<XCabrelonTouchDeviceProxy, XCabrelonTouchPhysicalDevice>>());
        auto& unit = *units.back();
        auto& console = xaddConsole (Steps::C_compileTypeTouch, &unit.xentry());
        ASSERT_TRUE (xcompile (console).result);
        ASSERT_NE (console.XgetPanelConfig(), nullptr);

        const String expected = xline (70, console.XgetComponentName());
        EXPECT_EQ (underFileSizeLimit (200, [&]
        {
            Array<XPhysicalDevice*> pushed;
            String message;
            const bool result = console.XpushProjectToPhysicalDevice (pushed, true, false, message);
            return ! result && message == expected && pushed.isEmpty() && xleftovers().isEmpty()
                && console.XgetPanelConfig() == nullptr && console.XgetPanelImageConfig() == nullptr;
        }), 1);
        EXPECT_TRUE (unit.xtake (0).isEmpty());
    }
}
