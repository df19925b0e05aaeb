#include "KorvelJuceHeader.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include "KorvelDataModel/XConsoleModelTestSupport.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCabrelonDeviceDefinition.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDevice/XConsoleDeviceSteps.h"
#include "KorvelDataModel/KorvelDevice/XDSPDeviceSteps.h"
#include "KorvelDataModel/KorvelDevice/XOzkConsoleDevice.h"
#include "KorvelDataModel/XPhysicalDeviceTestRecording.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelContainer/XProjectSiteMasterContainers.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelUtility/XLiteral.h"
#include "support/FakeSchematicContainer.h"
#include <memory>
#include <set>
#include <vector>

// The console device made by the factory for a model of each compile type of the program's own
// console table: what it says it is, its first documents and its design operations.
namespace
{
    using namespace XConsoleDeviceSteps;

    // One row of expected answers for a compile type. The tests compare results with these fields
    // directly, so a changed answer in the device means a changed row here, not a changed test.
    struct XShapeCase
    {
        int compileType;
        // Also the expected result of the design operations: storing current values to a preset,
        // accepting a free control name and exporting the schematic must all return exactly this
        // value.
        bool dsp;
        bool siteManager;
        int defaultChildren;   // children after XcreateDefaultChild
    };

    // GoogleTest finds this overload by argument lookup, so it must stay in the namespace of
    // XShapeCase. Without it a failing case would be printed as raw bytes.
    void PrintTo (const XShapeCase& c, std::ostream* out)    { *out << "compile type " << c.compileType; }

    // Only one row has dsp set and only one has siteManager set. The Taldor DSP row has neither
    // and gets no default child, so a compile type must not be taken for a processor by its name.
    const XShapeCase C_shapes[] = {
        { C_compileTypeNone, false, false, 0 },
        { C_compileTypeDSP, true, false, 1 },
        { C_compileTypeTouch, false, false, 1 },
        { C_compileTypeMini, false, false, 1 },
        { C_compileTypePC, false, false, 1 },
        { C_compileTypeSiteManager, false, true, 0 },   // its lists have no class in this program yet
        { C_compileTypeTaldorControl, false, false, 1 },
        { C_compileTypeTaldorDSP, false, false, 0 },
    };

    using XConsoleModelTest::xmodelIDOfType;

    // Returns the element text the console writes, by way of a temporary file. A failed open or
    // write gives a marker text that has neither the console's opening nor its closing tag, so the
    // tests that examine the text fail visibly instead of seeing an empty string.
    String xwritten (XOzkConsoleDevice& console)
    {
        const File file = File::createTempFile ("console");
        bool written = false;
        {
            // The stream lives in its own block because FileOutputStream buffers: its destructor
            // flushes and closes the file, and only then can the whole text be read back. The open
            // check comes first, so a stream that failed to open is not written to.
            FileOutputStream stream (file);
            written = stream.openedOk() && console.XupdateXML (&stream, true, true, true);
        }
        const String text = written ? file.loadFileAsString() : String ("<write failed>");
        file.deleteFile();
        return text;
    }

    class XOzkConsoleShapeTest : public ::testing::TestWithParam<XShapeCase>
    {
    protected:
        // Runs before each parameterised test. A fatal assertion here makes GoogleTest skip the
        // test body, so the bodies can use console without a null check.
        void SetUp() override
        {
            ASSERT_TRUE (definitions.loaded);
            // An ID of 0 is treated as no model found for the compile type, which stops the setup
            // before the factory is called.
            const KorvelObjectID id = xmodelIDOfType (GetParam().compileType);
            ASSERT_NE (id, 0);
            XLogCapture quiet;
            object.reset (XBaseObject::XcreateObject (id, nullptr, nullptr));
            console = dynamic_cast<XOzkConsoleDevice*> (object.get());
            ASSERT_NE (console, nullptr);
        }

        // Declared before object, so it is destroyed after it: members go in reverse order, and
        // the console still has its definitions while it is being torn down.
        XCardTest::XEmbeddedDefinitions definitions;
        std::unique_ptr<XBaseObject> object;
        // A borrowed view of object under its real type. It is valid only as long as object holds
        // the same console.
        XOzkConsoleDevice* console = nullptr;
    };
}

// The identity answers are checked before a default child exists, so they must follow from the
// model alone. The child count is checked last because creating the child changes the console.
TEST_P (XOzkConsoleShapeTest, ShapeFollowsTheModelsCompileType)
{
    const auto& shape = GetParam();
    EXPECT_EQ (console->XisDSPDevice(), shape.dsp);
    EXPECT_EQ (console->XisSMDevice(), shape.siteManager);
    EXPECT_EQ (console->XgetNetworkViewGUIObjectID(), XOzkConsoleDevice::C_networkViewObjectID);

    XLogCapture log;
    console->XcreateDefaultChild();
    EXPECT_EQ (console->XgetNumberOfChild(), shape.defaultChildren);
}

// The default child is created first, so a processor has one schematic to export and to replace,
// while the other shapes refuse even when they have a child of their own.
TEST_P (XOzkConsoleShapeTest, DesignOperationsAnswerOnlyWhileItIsADSPProcessor)
{
    const auto& shape = GetParam();
    {
        XLogCapture log;
        console->XcreateDefaultChild();
    }

    // Answers that hold whatever the console is.
    EXPECT_TRUE (console->XcopyPresetValues (1, 2));
    EXPECT_TRUE (console->XremovePresetValues (1));
    EXPECT_TRUE (console->XactivateDevicePreset (false, 1));
    EXPECT_FALSE (console->XhasPresetDefined (1));
    EXPECT_EQ (console->Xget3rdPartyControlConfigCount(), 0u);

    // Answers that tell a processor from the other shapes.
    EXPECT_EQ (console->XsetCurrentValueToPreset (1), shape.dsp);
    // The count above is 0, so no name is taken yet. A processor therefore accepts this one, and a
    // refusal by another shape comes from the shape, not from a clash of names.
    EXPECT_EQ (console->Xcheck3rdPartyControlConfigName ("Lobby"), shape.dsp);

    // JUCE's createTempFile only picks an unused name and creates nothing. The later existence
    // check therefore shows whether the export itself wrote the file.
    const File design = File::createTempFile ("design.xml");
    EXPECT_EQ (console->XexportSchematic (design), shape.dsp);
    EXPECT_EQ (design.existsAsFile(), shape.dsp);

    if (! shape.dsp)
    {
        EXPECT_FALSE (console->Xset3rdPartyControlConfig (0, 1, "Lobby"));
        EXPECT_FALSE (console->Xremove3rdPartyControlConfig (0, 1));
        EXPECT_TRUE (console->XgetDSPModuleName (1).isEmpty());
        String message ("untouched");
        // Taken just before the refused import, to show that the refusal leaves the children
        // alone. No file exists at this path for these shapes, and the caller's message must be
        // replaced by the literal for a design that was not loaded.
        const int children = console->XgetNumberOfChild();
        EXPECT_FALSE (console->XimportSchematic (design, message));
        EXPECT_EQ (message, XLiteral::XgetString (XDSPDeviceSteps::C_designNotLoadedLiteral));
        EXPECT_EQ (console->XgetNumberOfChild(), children);
    }
    else
    {
        // The exported design comes back as the console's one schematic.
        auto* before = console->XgetAllChildrenArray().getFirst();
        // A successful import must leave the caller's message as it was, so a recognisable text is
        // put in first. The pointer kept in before is only compared afterwards and never followed,
        // since the import replaces that child.
        String message ("untouched");
        XLogCapture log;
        EXPECT_TRUE (console->XimportSchematic (design, message)) << log.XgetText();
        EXPECT_EQ (message, "untouched");
        ASSERT_EQ (console->XgetNumberOfChild(), 1);
        EXPECT_NE (console->XgetAllChildrenArray().getFirst(), before);
        EXPECT_NE (dynamic_cast<XSchematicContainer*> (console->XgetAllChildrenArray().getFirst()), nullptr);
    }
    design.deleteFile();
}

TEST_P (XOzkConsoleShapeTest, ElementIsWrittenUnderTheConsoleTag)
{
    // Written without a default child. The text must begin with a line break and the opening tag
    // and end exactly at the closing tag, with no line break after it, so the closing tag has a
    // line of its own even for a console without children.
    const String text = xwritten (*console);
    EXPECT_TRUE (text.startsWith ("\n<" + XOzkConsoleDevice::C_consoleDeviceTag)) << text;
    EXPECT_TRUE (text.endsWith ("\n</" + XOzkConsoleDevice::C_consoleDeviceTag + ">")) << text;
    EXPECT_FALSE (console->XupdateXMLWithNodeName (nullptr, "OTHER", true, true, true));
}

// The suffix becomes part of the test name, for which GoogleTest accepts only letters, digits and
// underscores, each name once. Two rows with the same compile type would therefore collide.
INSTANTIATE_TEST_SUITE_P (EveryCompileType, XOzkConsoleShapeTest, ::testing::ValuesIn (C_shapes),
                          [] (const ::testing::TestParamInfo<XShapeCase>& info) { return "Type" + std::to_string (info.param.compileType); });

// A loaded element marks its channel offsets as done, so the text settles after one read: the
// second and third generations are the same, children and all.
TEST_P (XOzkConsoleShapeTest, ElementReadBackSettlesAfterOneRead)
{
    {
        XLogCapture log;
        console->XcreateDefaultChild();
    }

    // Keeps each loaded copy alive until the test ends; the copy pointer inside the loop is only
    // borrowed from here.
    std::vector<std::unique_ptr<XBaseObject>> generations;
    String text = xwritten (*console);
    StringArray texts;
    // The text is handed on from round to round. Round 0 loads the original's text and stores what
    // the copy writes as texts[0]; round 1 loads texts[0] and stores texts[1]. The original's own
    // text is never compared, since the first read is allowed to change it.
    for (int generation = 0; generation < 2; ++generation)
    {
        String error;
        auto element = XXMLReader::XparseText (text, error);
        ASSERT_NE (element, nullptr) << error;
        EXPECT_TRUE (element->hasTagName (XOzkConsoleDevice::C_consoleDeviceTag));

        XLogCapture quiet;
        generations.emplace_back (XBaseObject::XcreateObject (console->XgetObjectID(), nullptr, nullptr));
        auto* copy = dynamic_cast<XOzkConsoleDevice*> (generations.back().get());
        ASSERT_NE (copy, nullptr);
        ASSERT_TRUE (copy->XloadXML (element.get()));
        // The comparison of texts alone could pass if both copies had lost the same children, so
        // each copy is also held against the original's count.
        EXPECT_EQ (copy->XgetNumberOfChild(), console->XgetNumberOfChild());
        text = xwritten (*copy);
        texts.add (text);
    }
    EXPECT_EQ (texts[0], texts[1]);
}

//==============================================================================
// The console as a processor of a project: its schematics are stand-ins that record what the
// console asks of them, and its unit a Cabrelon DSP entry whose proxy records its commands.
namespace
{
    using namespace korveltest;
    // This number returns in the tests as the mapped device ID and in the journal entry "current
    // 512", which shows that the console hands its schematic the ID of the mapped unit.
    constexpr uint64 C_consoleUnitID = 512;

    // A processor unit whose proxy records the commands it is handed and names its own image.
    class ImageNamingProxy : public Recording<XCabrelonDSPDeviceProxy>
    {
    public:
        using Recording::Recording;
        // A name unlike the model's image and unlike the default, so a test can tell that the
        // answer came from the unit.
        String XgetDeviceImageName() const override    { return "unit_image_png"; }
    };

    // A unit as the console sees it, with the parts it rests on. The proxy is given a pointer to
    // the record and the entry a pointer to the proxy, while this struct owns all three; the
    // member order destroys the entry first and the record last.
    struct ConsoleUnit
    {
        explicit ConsoleUnit (bool online)
        {
            // The record is filled before the proxy is built on it, so the proxy's constructor
            // already meets the final ID and name.
            record.XsetDeviceID (C_consoleUnitID);
            record.XsetDeviceName ("Desk DSP");
            proxy = std::make_unique<ImageNamingProxy> (&record);
            entry = std::make_unique<XCabrelonDSPPhysicalDevice> (proxy.get());
            proxy->XsetProxyOnlineStatus (online);
        }

        XCabrelonDeviceID record;
        std::unique_ptr<ImageNamingProxy> proxy;
        std::unique_ptr<XCabrelonDSPPhysicalDevice> entry;
    };

    // A stand-in schematic that also reads 3rd-party entries from its element, as a project's
    // schematic reads its modules' configurations: <ENTRY MODULE= INDEX= NAME=/>.
    class EntryReadingSchematic : public FakeSchematicContainer
    {
    public:
        using FakeSchematicContainer::FakeSchematicContainer;

        // The base class loads first, and its refusal ends the load before an entry is taken over.
        // Entries are keyed by module and index, so a repeated pair replaces the earlier name. The
        // module is cut to 16 bits: 65543 would be stored as 7. A missing number reads as 0.
        bool XloadXML (XmlElement* element) override
        {
            if (! FakeSchematicContainer::XloadXML (element))
                return false;
            for (auto* entry : element->getChildWithTagNameIterator ("ENTRY"))
                configurations[{ (uint16) entry->getIntAttribute ("MODULE"), entry->getIntAttribute ("INDEX") }]
                    = entry->getStringAttribute ("NAME");
            return true;
        }
    };

    // One of the site manager's lists, counted while it lives; it notes its own first documents.
    template <class List>
    class CountedList : public List
    {
    public:
        // The counter belongs to the test and is held by reference, so it must outlive the list:
        // the destructor still writes to it.
        explicit CountedList (int& liveCount) : alive (liveCount)    { ++alive; }
        ~CountedList() override                                       { --alive; }
        // Counts the request but makes nothing. The site manager test expects success all the
        // same, so a null result from a list's own default child must not count as a failure of
        // the console.
        XBaseObject* XcreateDefaultChild() override                   { ++defaultChildCalls; return nullptr; }

        int& alive;
        int defaultChildCalls = 0;
    };

    // A console of a model whose points a test lays out.
    class PointedConsole : public XOzkConsoleDevice
    {
    public:
        // Does by hand what the tests otherwise leave to the factory: the model's ID is set first,
        // so the initialisation that follows runs with that model in place. This allows a subclass
        // whose point lists can be reached.
        explicit PointedConsole (KorvelObjectID model)
        {
            XreMapObjectID (model);
            XobjectInitialize();
        }

        // Behaviour other than input goes to the output list.
        void addPoint (KorvelIOType type, KorvelIOBehavior behaviour)
        {
            auto& list = behaviour == KorvelIOBehaviorInput ? xgetInputPoints() : xgetOutputPoints();
            auto* point = new XIO();
            point->XgetIOIDPtr().XsetPointType (type);
            point->XgetIOIDPtr().XsetPointBehavior (behaviour);
            // The size is read before the point is added, so indices count from 0 through one
            // direction, whatever the types: the fourth input gets index 3.
            point->XgetIOIDPtr().XsetPointIndex (list.size());
            list.add (point);
        }

        XIO* input (int index)    { return xgetInputPoints()[index]; }
        int inputCount()          { return xgetInputPoints().size(); }
    };

    class XOzkConsoleProcessorTest : public ::testing::Test
    {
    protected:
        // The three models are looked up once and must all exist; a fatal failure here keeps a
        // test from creating consoles with an ID of 0.
        void SetUp() override
        {
            ASSERT_TRUE (definitions.loaded);
            dspModel = xmodelIDOfType (C_compileTypeDSP);
            touchModel = xmodelIDOfType (C_compileTypeTouch);
            siteModel = xmodelIDOfType (C_compileTypeSiteManager);
            ASSERT_NE (dspModel, 0);
            ASSERT_NE (touchModel, 0);
            ASSERT_NE (siteModel, 0);
        }

        // A console of the model, made by the factory and mapped to `unit` when one is given.
        XOzkConsoleDevice& make (KorvelObjectID model, ConsoleUnit* unit = nullptr)
        {
            XLogCapture quiet;
            // The fixture keeps ownership and callers get a reference. It stays valid while
            // further consoles are made, because a growing vector moves only the pointers, but it
            // dangles after owned.clear().
            owned.emplace_back (XBaseObject::XcreateObject (model, nullptr, unit != nullptr ? unit->entry.get() : nullptr));
            auto* console = dynamic_cast<XOzkConsoleDevice*> (owned.back().get());
            EXPECT_NE (console, nullptr);
            return *console;
        }

        ConsoleUnit& addUnit (bool online)
        {
            // Units are held by pointer for the same reason: a reference to one survives the
            // addition of others, and the consoles keep pointing at its entry.
            units.push_back (std::make_unique<ConsoleUnit> (online));
            return *units.back();
        }

        FakeSchematicContainer* addSchematic (XOzkConsoleDevice& console)
        {
            auto* schematic = XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, &console, nullptr);
            console.XaddChild (schematic);
            return dynamic_cast<FakeSchematicContainer*> (schematic);
        }

        XCardTest::XEmbeddedDefinitions definitions;
        FakeSchematicMaker schematics;
        // The units outlive the consoles mapped to them, and the count of live site-manager
        // lists the lists.
        std::vector<std::unique_ptr<ConsoleUnit>> units;
        int liveLists = 0;
        std::vector<std::unique_ptr<XBaseObject>> owned;
        KorvelObjectID dspModel = 0, touchModel = 0, siteModel = 0;
    };
}

TEST_F (XOzkConsoleProcessorTest, NewSchematicGetsTheModelsLimitsAndResources)
{
    auto& console = make (dspModel);
    // Expected values are read from the model's definition rather than written as numbers, so the
    // test holds when the definition's limits change.
    const auto definition = XDefinitionLibraryManager::XgetInstance()->XgetCabrelonDeviceDefinition (dspModel);
    ASSERT_NE (definition, nullptr);

    XLogCapture log;
    ASSERT_NE (console.XcreateDefaultChild(), nullptr) << log.XgetText();
    const StringArray expected {
        "resource " + definition->XgetChildContainerTemplate(),
        "panel " + definition->XgetHWPanelName(),
        "hardware io " + String (definition->XgetMaxHWChannel()) + " " + String (definition->XgetMaxSysChannel()) + " "
            + String (definition->XgetMaxCPUChannel()) + " 0 0",
        "dsp type 0 1",
        "available io 4 " + String (definition->XgetNumIn()) + " " + String (definition->XgetNumOut()),
        "available io 2 " + String (definition->XgetNumNetworkIn()) + " " + String (definition->XgetNumNetworkOut()),
        "available io 5 " + String (definition->XgetNumLogicIn()) + " " + String (definition->XgetNumLogicOut()),
        "resource " + String (definition->XgetDeviceMIPs()) + " " + String (definition->XgetMaxIO()) + " "
            + String (definition->XgetMaxNetworkIO()) + " " + String (definition->XgetSupportedSamplingRate().size()),
    };
    // Comparing the whole list fixes the order of the calls as well as their arguments, and an
    // additional or repeated call fails too.
    EXPECT_EQ (schematics.journal->calls, expected);
}

// Online the unit recalls the preset and gives its current values; offline the schematics apply
// the preset; a console of another shape asks nothing of either, even with a schematic child.
TEST_F (XOzkConsoleProcessorTest, PresetsAndCurrentValuesGoToAnOnlineUnitOnlyForAProcessor)
{
    struct Row
    {
        const char* name;
        bool processor;
        bool unitOnline;
        bool failCurrent;
        bool retrieveResult;
        StringArray journal;         // what the schematic was asked, in order
        int recallCommands;          // recall commands the unit was handed
    };

    // With the unit offline the retrieval reports success without asking the schematic anything,
    // so "current 512" is absent from that row. The touch panel has an online unit and a
    // schematic, yet expects an empty journal and no recall.
    const Row rows[] = {
        { "processor, online unit", true, true, false, true, { "current 512", "preset apply 7" }, 1 },
        { "processor, online unit that gives no values", true, true, true, false, { "current 512", "preset apply 7" }, 1 },
        { "processor, offline unit", true, false, false, true, { "preset apply 7" }, 1 },
        { "touch panel, online unit", false, true, false, true, {}, 0 },
    };

    for (const auto& row : rows)
    {
        auto& unit = addUnit (row.unitOnline);
        auto& console = make (row.processor ? dspModel : touchModel, &unit);
        ASSERT_EQ (console.XgetMappedDeviceID(), (int64) C_consoleUnitID) << row.name;
        auto* schematic = addSchematic (console);
        ASSERT_NE (schematic, nullptr);
        // Adding the schematic may itself have been noted, so the journal is emptied here and then
        // holds only what the calls below cause.
        schematics.journal->calls.clear();
        schematic->state.failCurrent = row.failCurrent;

        // Both arguments start with values the test can recognise. They must come back unchanged
        // in each row, even in the one where the retrieval returns false.
        KorvelResultStatus status = KorvelResultStatusWarning;
        String message ("untouched");
        EXPECT_EQ (console.XretreveDataFromPhysicalDevice (status, message), row.retrieveResult) << row.name;
        EXPECT_EQ (status, KorvelResultStatusWarning) << row.name;
        EXPECT_EQ (message, "untouched") << row.name;

        // The flag picks the receiver, not the unit's state. With false, preset 7 goes to the
        // schematic as "preset apply 7"; with true, preset 9 goes to the unit as "21 9", and the
        // offline row expects that command as well.
        EXPECT_TRUE (console.XactivateDevicePreset (false, 7)) << row.name;
        EXPECT_TRUE (console.XactivateDevicePreset (true, 9)) << row.name;
        EXPECT_EQ (schematics.journal->calls, row.journal) << row.name;

        // A direct recall after the console's marks where its own commands end; the unit's
        // workers may run the two in either order.
        ASSERT_TRUE (unit.entry->XrecallDevicePreset (3));
        // Asks for one command more than the console should have sent, for the direct recall: two
        // for a processor, one for the touch panel.
        auto commands = unit.proxy->take (row.recallCommands + 1);
        // Sorting removes the order in which the workers ran. "21 3" sorts before "21 9", which is
        // the order the expected list is built in.
        commands.sort (false);
        StringArray expected ("21 3");
        if (row.recallCommands > 0)
            expected.add ("21 9");
        EXPECT_EQ (commands.joinIntoString (", "), expected.joinIntoString (", ")) << row.name;
        // Drops this row's console before the next is made. Its unit stays in units until the
        // fixture goes.
        owned.clear();
    }
}

TEST_F (XOzkConsoleProcessorTest, PointLabelsPassToAndFromTheSchematicOnlyWhileItIsAProcessor)
{
    for (const bool processor : { true, false })
    {
        PointedConsole console (processor ? dspModel : touchModel);
        // The list must start empty, since the indices used below count from the first point added
        // here.
        ASSERT_EQ (console.inputCount(), 0);
        console.addPoint (KorvelIOTypeSystemEthernet, KorvelIOBehaviorInput);
        // The two type-4 points are placed at 1 and 3 with another type between them, so a
        // position within the type differs from a position in the list. Code that mixed up the two
        // would label input 1 instead of input 3.
        console.addPoint ((KorvelIOType) 4, KorvelIOBehaviorInput);
        console.addPoint (KorvelIOTypeSystemLogic, KorvelIOBehaviorInput);
        console.addPoint ((KorvelIOType) 4, KorvelIOBehaviorInput);
        console.XaddChild (XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, &console, nullptr));
        schematics.journal->calls.clear();

        // The second type-4 point of the schematic's IO module names the fourth console input.
        XIO modulePoint;
        modulePoint.XgetIOIDPtr().XsetPointType ((KorvelIOType) 4);
        modulePoint.XgetIOIDPtr().XsetPointBehavior (KorvelIOBehaviorInput);
        // Index 1 counts among the points of type 4 only: input 1 is number 0 and input 3 is
        // number 1, so the label has to arrive at input 3.
        modulePoint.XgetIOIDPtr().XsetPointIndex (1);
        String label ("Desk Mic");
        EXPECT_EQ (console.XtriggerConnectivityComponentLabelChange (false, &modulePoint, nullptr, true, label), processor);
        EXPECT_EQ (console.input (3)->XgetPointLabel() == label, processor);
        for (int i = 0; i < 3; ++i)
            EXPECT_NE (console.input (i)->XgetPointLabel(), label);

        // The console's fourth input is the second of its type on the schematic's IO module.
        String renamed ("Lectern");
        // The opposite direction: the console's list index 3 has to be turned back into index 1
        // within type 4, which is what the journal entry "io label 4 0 1 Lectern" shows along with
        // the new text.
        EXPECT_EQ (console.XtriggerConnectivityComponentPostLabelChangeProcessing (false, console.input (3), nullptr, renamed), processor);
        EXPECT_EQ (schematics.journal->calls, processor ? StringArray ("io label 4 0 1 Lectern") : StringArray());
    }
}

TEST_F (XOzkConsoleProcessorTest, VendorAndImageNameComeFromTheUnitThenTheModelThenTheDefaults)
{
    // Built without a model or a unit, so nothing but the defaults is left to answer.
    XOzkConsoleDevice bare;
    EXPECT_EQ (bare.XgetDeviceVendor(), XOzkConsoleDevice::C_korvelVendorName);
    EXPECT_EQ (bare.XgetDeviceImageName(), XOzkConsoleDevice::C_deviceDefaultImageName);

    auto& unmapped = make (dspModel);
    const auto definition = XDefinitionLibraryManager::XgetInstance()->XgetCabrelonDeviceDefinition (dspModel);
    // Makes sure the model really names an image; the next check could not otherwise show that the
    // definition was used.
    ASSERT_FALSE (definition->XgetDefinitionImageFile().isEmpty());
    EXPECT_EQ (unmapped.XgetDeviceImageName(), definition->XgetDefinitionImageFile());

    // This console has both a model image and a unit, so the result shows that the unit's name
    // takes precedence.
    EXPECT_EQ (make (dspModel, &addUnit (true)).XgetDeviceImageName(), "unit_image_png");

    // A model of another maker names it.
    XCabrelonDeviceDefinition::Ptr other (new XCabrelonDeviceDefinition());
    String error;
    auto element = XXMLReader::XparseText ("<DEFINITION ID=\"" + String (dspModel) + "\" NAME=\"OTHER\" MANUFACTURER=\"Acme Audio\" "
                                           "IMAGE=\"acme_png\" COMPILE_TYPE=\"CABRELON_DSP\"/>", error);
    ASSERT_NE (element, nullptr) << error;
    // The load returns the ID it read, so this also confirms that the new definition will stand
    // under the ID it is about to replace.
    ASSERT_EQ (other->XloadXML (element.get()), (unsigned int) dspModel);
    // Changes the shared library, so the checks that rely on the model's own definition have to
    // come before this point.
    ASSERT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryCabrelonDevice, (unsigned int) dspModel,
                                                                                other.get()));
    auto& acme = make (dspModel);
    EXPECT_EQ (acme.XgetDeviceVendor(), "Acme Audio");
    EXPECT_EQ (acme.XgetDeviceImageName(), "acme_png");
}

// A loaded console counts the entries of all its schematics and refuses each of their names in
// any letter case; a console of another shape counts none and accepts no name.
TEST_F (XOzkConsoleProcessorTest, AfterALoadTheThirdPartyCountIsTheEntriesAndTheirNamesAreTaken)
{
    // Registers a maker under the same ID, so schematics loaded from here on also take up the
    // ENTRY elements. The maker keeps its own copy of the journal handle.
    schematics.add (XSchematicContainer::C_schematicContainerObjectID,
                    [journal = schematics.journal] { return new EntryReadingSchematic (journal); });

    for (const bool processor : { true, false })
    {
        auto& original = make (processor ? dspModel : touchModel);
        String error;
        // Starting from what a console really writes gives a valid element to extend. The original
        // has no default child, so the two schematics added below are the only children the load
        // finds.
        auto element = XXMLReader::XparseText (xwritten (original), error);
        ASSERT_NE (element, nullptr) << error;
        const char* entries[][3] = { { "7", "0", "Lobby Gain" }, { "7", "1", "Stage Mute" }, { "9", "0", "Foyer Level" } };
        for (int s = 0; s < 2; ++s)
        {
            auto* schematic = element->createNewChildElement ("SCHEMATIC");
            schematic->setAttribute ("DEF_ID", (int) XSchematicContainer::C_schematicContainerObjectID);
            // Splits the three entries between the schematics: the first takes 0 and 1, both for
            // module 7, and the second takes only 2, for module 9.
            for (int e = s == 0 ? 0 : 2; e < (s == 0 ? 2 : 3); ++e)
            {
                auto* entry = schematic->createNewChildElement ("ENTRY");
                entry->setAttribute ("MODULE", entries[e][0]);
                entry->setAttribute ("INDEX", entries[e][1]);
                entry->setAttribute ("NAME", entries[e][2]);
            }
        }

        auto& loaded = make (original.XgetObjectID());
        XLogCapture log;
        ASSERT_TRUE (loaded.XloadXML (element.get())) << log.XgetText();
        ASSERT_EQ (loaded.XgetNumberOfChild(), 2);

        // The count has to run over both schematics: 2 entries from the first and 1 from the
        // second give 3.
        EXPECT_EQ (loaded.Xget3rdPartyControlConfigCount(), processor ? 3u : 0u);
        for (const char* taken : { "Lobby Gain", "lobby gain", "STAGE MUTE", "foyer LEVEL" })
            EXPECT_FALSE (loaded.Xcheck3rdPartyControlConfigName (taken)) << taken;
        // A free name is the counter-check: for a processor it shows that the refusals above came
        // from the names being taken. The touch panel refuses this one too.
        EXPECT_EQ (loaded.Xcheck3rdPartyControlConfigName ("Balcony"), processor);
    }
}

// The site manager's three lists come in the order web server, 3rd-party control, schedule, and
// are found again; when one cannot be made, those that were are destroyed and nothing is added.
TEST_F (XOzkConsoleProcessorTest, SiteManagerListsAllOrNoneAndFoundAgain)
{
    int& alive = liveLists;
    // The makers read this set by reference each time they run, so one assignment per round
    // decides which list fails. It is local to the test, so no maker may run after the body ends.
    std::set<KorvelObjectID> failing;
    auto addList = [&] (KorvelObjectID id, auto make)
    {
        // The ID and the inner maker are captured by value because they are parameters of addList,
        // and the stored maker runs long after that call has returned.
        schematics.add (id, [&, id, make]() -> XBaseObject* { return failing.count (id) != 0 ? nullptr : make(); });
    };
    addList (C_webServerObjectID, [&] { return new CountedList<XProjectWebServerContainer> (alive); });
    addList (C_thirdPartyControlObjectID, [&] { return new CountedList<XProjectThirdPartyControlContainer> (alive); });
    addList (C_scheduleObjectID, [&] { return new CountedList<XProjectScheduleContainer> (alive); });

    // The 0 matches none of the three IDs, so the first round is the one that succeeds. The others
    // fail one list each, which covers a failure with none, some or all of the other lists ahead
    // of it in the order.
    for (const KorvelObjectID missing : { (KorvelObjectID) 0, C_webServerObjectID, C_thirdPartyControlObjectID, C_scheduleObjectID })
    {
        failing = { missing };
        // The console of the successful round stays in owned with its three lists, so the count is
        // 3 rather than 0 in the later rounds and has to be compared with its value at the start.
        const int aliveBefore = alive;
        auto& console = make (siteModel);
        XLogCapture log;
        auto* child = console.XcreateDefaultChild();
        if (missing != 0)
        {
            EXPECT_EQ (child, nullptr) << missing;
            EXPECT_EQ (console.XgetNumberOfChild(), 0) << missing;
            EXPECT_EQ (alive, aliveBefore) << missing;   // the lists that were made are gone
            // The same line is expected whichever list is missing, and exactly once, so the
            // wording does not tell which one failed.
            EXPECT_EQ (log.XcountErrorLines ("XOzkConsoleDevice::XcreateDefaultChild: Error creating child web panel"), 1) << missing;
            EXPECT_EQ (console.XgetWebServerContainer(), nullptr);
            continue;
        }

        ASSERT_EQ (console.XgetNumberOfChild(), 3);
        // The casts to the counting types prove that the getters return the lists made by the
        // makers above and make their counters readable.
        auto* web = dynamic_cast<CountedList<XProjectWebServerContainer>*> (console.XgetWebServerContainer());
        auto* control = dynamic_cast<CountedList<XProjectThirdPartyControlContainer>*> (console.XgetThirdPartyControlContainer());
        auto* schedule = dynamic_cast<CountedList<XProjectScheduleContainer>*> (console.XgetScheduleContainer());
        ASSERT_NE (web, nullptr);
        ASSERT_NE (control, nullptr);
        ASSERT_NE (schedule, nullptr);
        EXPECT_EQ (child, static_cast<XBaseObject*> (web));
        const auto& children = console.XgetAllChildrenArray();
        EXPECT_EQ (children[0], static_cast<XBaseObject*> (web));
        EXPECT_EQ (children[1], static_cast<XBaseObject*> (control));
        EXPECT_EQ (children[2], static_cast<XBaseObject*> (schedule));
        // Only the web server list, which is also the returned child, is asked for first documents
        // of its own. Neither counter can be negative, so a sum of 0 below means that both other
        // lists were left alone.
        EXPECT_EQ (web->defaultChildCalls, 1);
        EXPECT_EQ (control->defaultChildCalls + schedule->defaultChildCalls, 0);
        EXPECT_TRUE (console.XisSMDevice());
        EXPECT_FALSE (log.XgetText().contains ("Error creating child"));
    }

    // A processor has none of the lists.
    auto& processor = make (dspModel);
    processor.XcreateDefaultChild();
    EXPECT_EQ (processor.XgetWebServerContainer(), nullptr);
    EXPECT_EQ (processor.XgetScheduleContainer(), nullptr);
    EXPECT_EQ (processor.XgetThirdPartyControlContainer(), nullptr);
    // Destroys the consoles of all rounds while the body can still check the result. A count of 0
    // then shows that each list went with its console.
    owned.clear();
    EXPECT_EQ (alive, 0);
}
