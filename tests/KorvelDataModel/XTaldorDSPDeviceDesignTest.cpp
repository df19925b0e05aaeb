/*
 * Drives an XTaldorDSPDevice through design export and import, name look-ups, presets and
 * 3rd-party control configurations, and judges it by its results and by what its fakes recorded.
 * The fake schematics share one journal of calls, so the order of its entries shows how the device
 * passed an operation on, and its alive count shows how many schematics still exist. The fixture
 * first loads the definition tables, then builds a project holding one device with one schematic,
 * and empties the journal so that a test sees just its own calls. A successful import replaces the
 * device's schematic, so pointers taken before it must be fetched again.
 */
#include "KorvelJuceHeader.h"
#include "XCardTestSupport.h"
#include "KorvelDataModel/XPhysicalDeviceTestRecording.h"
#include "XCompilableStandIn.h"
#include "XDSPTestDefinitions.h"
#include "XModelTestClasses.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelDataModel/KorvelDSP/XDSP3rdPartyControlList.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XXMLUtility.h"
#include "support/FakeProjectContainer.h"
#include "support/FakeSchematicContainer.h"
#include "support/FileWriting.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/stat.h>

// The design face of the Taldor DSP processor: the design file, the module names and the preset
// and 3rd-party operations that pass to its schematics (fakes that record what they are asked).
namespace XTaldorDSPDesignTest
{
    using korveltest::FakeProjectContainer;
    using korveltest::FakeSchematicContainer;
    using korveltest::FakeSchematicMaker;

    // These IDs must match the ID attributes in C_devices below. 701010 has no entry there, yet
    // the factory must still make a device for it, because the NoDefinition case imports into one.
    constexpr KorvelObjectID C_cardsModelID = 701001;     // 4 slots, Dante option, network GPIO, preset triggers
    constexpr KorvelObjectID C_defaultDanteModelID = 701008; // the model's default Dante card, fixed modules
    constexpr KorvelObjectID C_fixedModelID = 701009;     // fixed architecture, preset triggers
    constexpr KorvelObjectID C_undefinedModelID = 701010; // no device definition
    constexpr KorvelObjectID C_moduleDefinitionID = 6101060;

    // The CARD_MODULE_ID and NUM_OF_POINTS values come back in the journal lines the import tests
    // expect. Board 600010 placed in slot 0, for example, is recorded as "card 65512 1 4": its
    // module ID, the slot counted from 1, and its 4 points. Changing a number here means changing
    // those expectations too.
    const char* const C_boards =
        "<DEFINITION ID=\"600001\" NAME=\"DSG_MASTER\" DESC=\"Main board\" IOFIX=\"TRUE\"><IO G_3_T_4_IN=\"2\" G_3_T_4_OUT=\"2\"/></DEFINITION>"
        "<DEFINITION ID=\"600010\" NAME=\"DSG_IN_4\" DESC=\"4 In\" IOFIX=\"TRUE\" CARD_MODULE_ID=\"65512\" NUM_OF_POINTS=\"4\">"
        "<IO G_3_T_4_IN=\"4\"/></DEFINITION>"
        "<DEFINITION ID=\"600011\" NAME=\"DSG_OUT_6\" DESC=\"6 Out\" IOFIX=\"TRUE\" CARD_MODULE_ID=\"65513\" NUM_OF_POINTS=\"6\">"
        "<IO G_3_T_4_OUT=\"6\"/></DEFINITION>"
        "<DEFINITION ID=\"600020\" NAME=\"DSG_DANTE\" DESC=\"Dante 64\" IOFIX=\"TRUE\" CARD_MODULE_ID=\"65524\" NUM_OF_POINTS=\"64\" "
        "MIN_NUM_OF_POINTS=\"8\"><IO G_3_T_2_IN=\"64\" G_3_T_2_OUT=\"64\"/></DEFINITION>"
        "<DEFINITION ID=\"600021\" NAME=\"DSG_DANTE_DEFAULT\" DESC=\"Dante 32\" IOFIX=\"TRUE\" CARD_MODULE_ID=\"65525\" "
        "NUM_OF_POINTS=\"32\"><IO G_3_T_2_IN=\"32\" G_3_T_2_OUT=\"32\"/></DEFINITION>"
        "<DEFINITION ID=\"600022\" NAME=\"DSG_NET_LOGIC\" DESC=\"Network logic\" IOFIX=\"TRUE\" CARD_MODULE_ID=\"65510\" "
        "NUM_OF_POINTS=\"16\" MIN_NUM_OF_POINTS=\"4\"><IO G_3_T_3_IN=\"16\" G_3_T_3_OUT=\"16\"/></DEFINITION>"
        "<DEFINITION ID=\"600023\" NAME=\"DSG_NET_CONTROL\" DESC=\"Network control\" IOFIX=\"TRUE\" CARD_MODULE_ID=\"65508\" "
        "NUM_OF_POINTS=\"8\" MIN_NUM_OF_POINTS=\"2\"><IO G_3_T_7_IN=\"8\" G_3_T_7_OUT=\"8\"/></DEFINITION>";

    // Devices refer to boards by NAME, as in DANTE_TYPE="DSG_DANTE", so renaming a board in
    // C_boards must be repeated here. The flags decide which cards an import puts back, which
    // XImportCardsTest checks model by model.
    const char* const C_devices =
        "<DEFINITION ID=\"701001\" NAME=\"DSG_CARDS\" DESC=\"Card processor\" MASTER_IO_CARD=\"DSG_MASTER\" IOCARD_CONFIGURABLE=\"TRUE\" "
        "IOCARD_MAX=\"4\" SLOT_TYPE=\"DSG_IN_4 DSG_OUT_6\" DANTE_OPTION_AVAILABLE=\"TRUE\" DANTE_TYPE=\"DSG_DANTE\" "
        "NETWORK_GPIO_AVAILABLE=\"TRUE\" NETWORK_LOGIC_TYPE=\"DSG_NET_LOGIC\" NETWORK_VOLTAGE_TYPE=\"DSG_NET_CONTROL\" "
        "PRESET_TRIGGER=\"TRUE\" DSP_D_TYPE=\"1\"/>"
        "<DEFINITION ID=\"701008\" NAME=\"DSG_DEFAULT_DANTE\" DESC=\"Default Dante processor\" MASTER_IO_CARD=\"DSG_MASTER\" "
        "DANTE_DEFAULT_TYPE=\"DSG_DANTE_DEFAULT\" PRESET_TRIGGER=\"TRUE\" FIXED_MODS=\"TRUE\" DSP_D_TYPE=\"1\"/>"
        "<DEFINITION ID=\"701009\" NAME=\"DSG_FIXED\" DESC=\"Fixed processor\" MASTER_IO_CARD=\"DSG_MASTER\" "
        "DANTE_DEFAULT_TYPE=\"DSG_DANTE_DEFAULT\" NETWORK_GPIO_AVAILABLE=\"TRUE\" NETWORK_LOGIC_TYPE=\"DSG_NET_LOGIC\" "
        "NETWORK_VOLTAGE_TYPE=\"DSG_NET_CONTROL\" PRESET_TRIGGER=\"TRUE\" FIXED_ARCHI=\"TRUE\" DSP_D_TYPE=\"1\"/>"
        // The controller model a design carries.
        "<DEFINITION ID=\"701012\" NAME=\"DSG_CONTROLLER\" DESC=\"Controller\" MASTER_IO_CARD=\"DSG_MASTER\"/>";

    // A module with a named parameter, for the name and range look-ups.
    const char* const C_moduleDefinition =
        "<DEFINITION ID=\"6101060\" NAME=\"DSGMOD\">"
        "<DSP_PARAMETER ID=\"3\" NAME=\"GAIN\" D_MIN=\"-20\" D_MAX=\"40\" D_STEP=\"1\" UNIT=\"dB\"/>"
        "</DEFINITION>";

    // Handed to the library loader as a plain function pointer, so it can capture nothing and
    // keeps its tables in a static.
    const char* xprovideTables (const char* name, int& size)
    {
        // Built on the first call and kept until the program ends, so a pointer into one of these
        // strings stays valid after the function returns and across tests.
        static const std::map<std::string, std::string> tables {
            { "KorvelIOBoardConf_xml", XCardTest::xtable (C_boards).toStdString() },
            { "KorvelTaldorDeviceComponentConf_xml", XCardTest::xtable (C_devices).toStdString() },
        };
        return XCardTest::xprovideFrom (tables, name, size);
    }

    // A design file: the schematic element with the given attributes and what follows it.
    String xdesignText (const String& schematicAttributes, const String& after = {})
    {
        // Both arguments are pasted in unescaped, so they must already be well-formed XML. The
        // attributes land inside the schematic's opening tag and `after` follows its closing tag,
        // still inside the root element, which is where a controller element belongs.
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n<KORVEL_HEADER XML_TYPE=\"1\"/>\n<SCHEMATIC DEF_ID=\"130005\" "
               + schematicAttributes + "></SCHEMATIC>" + after + "\n</KORVEL>";
    }

    // The timeout of 30 is the value that the export and import tests look for. The design strings
    // further down are built from these constants during static initialisation, which runs from
    // top to bottom within a file, so the elements must stay above them.
    const String C_controllerElement ("\n<TALDOR_CONTROL_DEVICE DEF_ID=\"701012\" ACCESS_TIMEOUT=\"30\"></TALDOR_CONTROL_DEVICE>");
    // A controller whose page names an object the factory cannot make.
    const String C_unreadableControllerElement ("\n<TALDOR_CONTROL_DEVICE DEF_ID=\"701012\" ACCESS_TIMEOUT=\"45\">"
                                                "<TALDOR_PANEL DEF_ID=\"6101099\"></TALDOR_PANEL></TALDOR_CONTROL_DEVICE>");

    // A DSP block of a schematic with the module definition above.
    class XDesignModule : public XCompilableStandIn<XDSPModuleComponent>
    {
    public:
        // Needs the definition that SetUp installs under C_moduleDefinitionID: parameter 3 of that
        // definition is what the name and range look-ups find. The component ID given here is the
        // number by which the device is asked for the module.
        XDesignModule (uint16 id, const String& name)
        {
            XreMapObjectID (C_moduleDefinitionID);
            XobjectInitialize();
            XsetComponentID (id);
            XsetName (name);
        }
    };

    // The project owns the devices added to it and each device owns its schematics, so `device`
    // and `oldSchematic` are plain observers. After an import or XclearContainer, `oldSchematic`
    // no longer points to a live schematic unless it is set anew, as xgiveDefaultController does.
    class XTaldorDSPDesignFixture : public testing::Test
    {
    protected:
        // The order is fixed: definitions must be loaded before the factory makes a device from
        // them, and the device must exist before it can take a schematic. A failed ASSERT here
        // makes gtest skip the test body but still run TearDown, which copes with a project that
        // was never made.
        void SetUp() override
        {
            ASSERT_TRUE (XCardTest::xloadLibrariesQuietly (&xprovideTables));
            XDSPTest::xinstallDSPDefinition (C_moduleDefinition);
            project = std::make_unique<FakeProjectContainer>();
            project->XinitContainerChecker (true, true);
            device = xaddDevice (C_cardsModelID, "DSP 1");
            ASSERT_NE (device, nullptr);
            oldSchematic = xaddSchematic (*device, "old");
            ASSERT_NE (oldSchematic, nullptr);
            // Building the device and its schematic may already have left entries, so the journal
            // is emptied last.
            maker.journal->calls.clear();
        }

        // The project is dropped by hand because members are destroyed only after TearDown, when
        // the libraries its objects were made from would already be unloaded.
        void TearDown() override
        {
            project.reset();
            XCardTest::xunloadLibraries();
        }

        // A processor of the project, mapped to `unit` when one is given.
        XTaldorDSPDevice* xaddDevice (KorvelObjectID id, const String& name, XPhysicalDevice* unit = nullptr)
        {
            // Until XaddChild hands the object to the project, this function owns it, hence the
            // delete when the cast fails. Deleting null is harmless, so the same branch covers a
            // factory that made nothing. Callers must check for null.
            auto* object = XBaseObject::XcreateObject (id, project.get(), unit);
            auto* made = dynamic_cast<XTaldorDSPDevice*> (object);
            if (made == nullptr)
            {
                delete object;
                return nullptr;
            }
            made->XsetName (name);
            project->XaddChild (made);
            return made;
        }

        // The factory is asked for the ordinary schematic ID and gives a fake because the
        // fixture's maker supplies that ID. If it did not, the cast would fail, the object would
        // be deleted and null returned. The label is set before the schematic joins the device, so
        // that xschematicLabels can tell it from others.
        FakeSchematicContainer* xaddSchematic (XTaldorDSPDevice& owner, const String& label)
        {
            auto* object = XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, &owner, nullptr);
            auto* schematic = dynamic_cast<FakeSchematicContainer*> (object);
            if (schematic == nullptr)
            {
                delete object;
                return nullptr;
            }
            schematic->state.label = label;
            owner.XaddChild (schematic);
            return schematic;
        }

        File xwriteDesign (const String& text, const String& name = "design.xml")
        {
            // An existing file of that name is overwritten, so a test that needs two designs at
            // once must name one of them. EXPECT is used since ASSERT cannot return from a
            // function with a result; after a failed write the test goes on with the returned
            // path.
            const File file = folder.getChildFile (name);
            EXPECT_TRUE (file.replaceWithText (text));
            return file;
        }

        // The label of each child of the device that is a fake schematic, in child order.
        static StringArray xschematicLabels (XTaldorDSPDevice& owner)
        {
            // Children of other types are skipped, so an unexpected one does not show up here;
            // tests that care also compare XgetNumberOfChild.
            StringArray labels;
            for (auto* child : owner.XgetAllChildrenArray())
                if (auto* schematic = dynamic_cast<FakeSchematicContainer*> (child))
                    labels.add (schematic->state.label);
            return labels;
        }

        // The journal's calls that start with one of the prefixes, in order.
        StringArray xcalls (const StringArray& prefixes) const
        {
            // Prefixes match from the start of a call, so "card " does not pick up "network card
            // 65524 31 ...", which needs a prefix of its own. The trailing space keeps a prefix
            // from matching a longer first word.
            StringArray found;
            for (const auto& call : maker.journal->calls)
                for (const auto& prefix : prefixes)
                    if (call.startsWith (prefix))
                    {
                        found.add (call);
                        // Stops after the first matching prefix, so a call that fits two of them
                        // is still listed once.
                        break;
                    }
            return found;
        }

        // Imports a design with a controller, so the device has one.
        void xgiveDefaultController()
        {
            // An ASSERT that fails in here leaves just this helper, not the calling test, which
            // then continues without a controller.
            String message;
            ASSERT_TRUE (device->XimportSchematic (xwriteDesign (xdesignText ("DSP_TYPE=\"1\" LABEL=\"with controller\"", C_controllerElement),
                                                                 "controller.xml"), message)) << message;
            ASSERT_NE (device->XgetDefaultControlDevice(), nullptr);
            // The import has replaced the schematic that SetUp made, so the pointer is moved to
            // the new one, labelled "with controller". Both records are then cleared, so the
            // import done here does not count towards the test.
            oldSchematic = dynamic_cast<FakeSchematicContainer*> (device->XgetSchematic());
            maker.journal->calls.clear();
            project->calls.clear();
        }

        // Declared before the project and therefore destroyed after it, so the journal is still
        // there while the schematics go.
        FakeSchematicMaker maker;
        TemporaryFile scratch;
        // The initialiser turns the temporary path into a directory and reads `scratch` to do so,
        // which requires `scratch` to be declared first.
        File folder { [this] { scratch.getFile().createDirectory(); return scratch.getFile(); }() };
        std::unique_ptr<FakeProjectContainer> project;
        XTaldorDSPDevice* device = nullptr;
        FakeSchematicContainer* oldSchematic = nullptr;
    };

    //==============================================================================
    // Export.

    TEST_F (XTaldorDSPDesignFixture, ExportWritesTheSchematicWithoutCardsAndTheController)
    {
        xgiveDefaultController();
        const File target = folder.getChildFile ("export.xml");

        ASSERT_TRUE (device->XexportSchematic (target));

        const String text = target.loadFileAsString();
        EXPECT_TRUE (text.startsWith ("<?xml")) << text;
        EXPECT_TRUE (text.contains ("XML_TYPE=\"1\"")) << text;
        // indexOf gives -1 for text that is not found, so these comparisons fail for a missing
        // element as well as for a wrong order. The XML header comes first, so a found schematic
        // cannot be at 0.
        const int schematicAt = text.indexOf ("\n<SCHEMATIC DEF_ID=\"130005\"");
        const int controllerAt = text.indexOf ("\n<TALDOR_CONTROL_DEVICE");
        ASSERT_GT (schematicAt, 0) << text;
        EXPECT_GT (controllerAt, schematicAt) << text;
        EXPECT_TRUE (text.contains ("LABEL=\"with controller\"")) << text;
        EXPECT_TRUE (text.contains ("ACCESS_TIMEOUT=\"30\"")) << text;
        EXPECT_TRUE (text.endsWith ("</TALDOR_CONTROL_DEVICE></KORVEL>")) << text;

        // A copy lost its cards and was written with its values; the device's own schematic was
        // not touched, and the copy is gone.
        EXPECT_EQ (maker.journal->calls, (StringArray { "clone", "clear cards", "write with values" }));
        // One live schematic is the device's own; a clone left behind by the export would make it
        // 2.
        EXPECT_EQ (maker.journal->alive, 1);
        EXPECT_EQ (xschematicLabels (*device), StringArray { "with controller" });
        // The export goes through a temporary file, and none may remain next to the target once it
        // has succeeded.
        EXPECT_EQ (korveltest::tempsBeside (folder.getChildFile ("export.xml")), StringArray());

        // The controller's passwords are in it: readable by the owner only.
        struct stat status {};
        ASSERT_EQ (::stat (target.getFullPathName().toRawUTF8(), &status), 0);
        // The mask 0077 keeps the group and other permission bits. Mode 0600 gives 0, while 0644
        // would give 044 and fail.
        EXPECT_EQ (status.st_mode & 0077, 0u);
    }

    TEST_F (XTaldorDSPDesignFixture, ADesignWithoutControllerHoldsOnlyTheSchematicAndImportsWithoutOne)
    {
        // Exported while the device still has no controller. The device is given one afterwards,
        // so the import below has something to take away.
        const File target = folder.getChildFile ("plain.xml");
        ASSERT_TRUE (device->XexportSchematic (target));
        const String text = target.loadFileAsString();
        EXPECT_FALSE (text.contains ("TALDOR_CONTROL_DEVICE")) << text;
        EXPECT_TRUE (text.endsWith ("></SCHEMATIC></KORVEL>")) << text;

        xgiveDefaultController();
        EXPECT_EQ (device->XgetAssociatedControlDeviceIDList(), Array<uint16> { XTaldorDSPDevice::C_defaultControlDeviceID });

        String message;
        EXPECT_TRUE (device->XimportSchematic (target, message)) << message;
        // A design without a controller element removes the one the device had, together with its
        // entry in the association list. The schematic in the file was written before
        // xgiveDefaultController ran, so the label goes back to "old".
        EXPECT_EQ (device->XgetDefaultControlDevice(), nullptr);
        EXPECT_TRUE (device->XgetAssociatedControlDeviceIDList().isEmpty());
        EXPECT_EQ (xschematicLabels (*device), StringArray { "old" });
    }

    TEST_F (XTaldorDSPDesignFixture, ExportWithoutSchematicWritesNothing)
    {
        // With its schematic gone the device has nothing to export. The empty journal shows that
        // no copy was attempted, and the target file must not appear, not even empty.
        device->XclearContainer();
        const File target = folder.getChildFile ("none.xml");
        EXPECT_FALSE (device->XexportSchematic (target));
        EXPECT_FALSE (target.exists());
        EXPECT_TRUE (maker.journal->calls.isEmpty());
    }

    TEST_F (XTaldorDSPDesignFixture, ExportThatCannotMakeItsFileIsLoggedAndKeepsNothing)
    {
        // The parent folder does not exist, so the temporary file beside the target cannot be
        // created. The log capture has to be in place before the call to see the error line.
        const File target = folder.getChildFile ("missing folder").getChildFile ("design.xml");
        XLogCapture log;
        EXPECT_FALSE (device->XexportSchematic (target));
        EXPECT_EQ (log.XcountErrorLines ("XTaldorDSPDevice::XexportSchematic: Error creating temp file"), 1);
        EXPECT_FALSE (target.exists());
        // A copy made before the file failed would have to be released on this path too, which
        // leaves the device's own schematic as the single live one.
        EXPECT_EQ (maker.journal->alive, 1);
    }

    //==============================================================================
    // Import.

    TEST_F (XTaldorDSPDesignFixture, ImportReplacesTheSchematicAndPutsTheDevicesCardsBack)
    {
        // Slots are counted from 0 here. Slot 1 stays empty, so the import must leave a gap
        // instead of closing up the cards.
        ASSERT_TRUE (device->XupdateCardSlotFromCardID (0, 600010));
        ASSERT_TRUE (device->XupdateCardSlotFromCardID (2, 600011));
        ASSERT_TRUE (device->XupdateDanteSlotFromCardID (600020));
        // Setting the cards may already reach the old schematic; clearing the journal leaves just
        // the calls made by the import.
        maker.journal->calls.clear();

        String message;
        ASSERT_TRUE (device->XimportSchematic (xwriteDesign (xdesignText ("DSP_TYPE=\"1\" LABEL=\"imported\"")), message)) << message;

        // The three checks complement each other: the label shows that the new schematic is in
        // place, the child count that nothing else was left beside it, and the alive count that
        // the old one was destroyed instead of merely detached.
        EXPECT_EQ (xschematicLabels (*device), StringArray { "imported" });
        EXPECT_EQ (device->XgetNumberOfChild(), 1);
        EXPECT_EQ (maker.journal->alive, 1);

        // The imported schematic starts without the device's cards, so the device adds them again.
        // Slot 0 becomes "card 65512 1 4" and slot 2 becomes "card 65513 3 6"; slot 1 leaves no
        // entry. The network cards follow with the point counts that the device itself reports,
        // then the trigger card. The order of the calls is part of the expectation.
        EXPECT_EQ (xcalls ({ "card ", "network card " }),
                   (StringArray { "card 65512 1 4", "card 65513 3 6",
                                  "network card 65524 31 " + String (device->XgetDantePointCount()),
                                  "network card 65510 33 " + String (device->XgetNetworkLogicPointCount()),
                                  "network card 65508 34 " + String (device->XgetNetworkControlPointCount()),
                                  "card 65520 32 8" }));
        // The model's hardware description reached the new schematic.
        EXPECT_FALSE (xcalls ({ "hardware io ", "dsp type " }).isEmpty());
        // Each rebuild is asked for once, presets before controllers, and the message stays empty
        // since nothing had to be reported.
        EXPECT_EQ (project->calls, (StringArray { "regenerate presets", "regenerate controllers" }));
        EXPECT_TRUE (message.isEmpty());
    }

    // One model and the card calls an import into it must cause, in journal order.
    struct XCardCase
    {
        KorvelObjectID model;
        const char* expected;   // the card calls, joined by "|"
    };

    // gtest finds this by argument-dependent look-up, so it has to stay in the namespace of
    // XCardCase. Without it a failing case would be printed as raw bytes, pointer included.
    void PrintTo (const XCardCase& card, std::ostream* out)    { *out << card.model; }

    class XImportCardsTest : public XTaldorDSPDesignFixture,
                             public testing::WithParamInterface<XCardCase>
    {
    };

    TEST_P (XImportCardsTest, TheModelDecidesWhichCardsComeBack)
    {
        // A second device in the same project, since the one from SetUp has the model with slots.
        // The journal is cleared once its schematic is added, so setting it up does not mix with
        // the import.
        auto* other = xaddDevice (GetParam().model, "Other");
        ASSERT_NE (other, nullptr);
        ASSERT_NE (xaddSchematic (*other, "other"), nullptr);
        maker.journal->calls.clear();

        String message;
        ASSERT_TRUE (other->XimportSchematic (xwriteDesign (xdesignText ("DSP_TYPE=\"1\" LABEL=\"imported\"")), message)) << message;
        // Joined into one string so that an extra, missing or reordered card shows in a single
        // comparison.
        EXPECT_EQ (xcalls ({ "card ", "network card " }).joinIntoString ("|"), String (GetParam().expected));
    }

    // The first model names a default Dante board, 600021, whose module ID 65525 and 32 points
    // appear in its call. The second names the same board and network GPIO boards too, yet its
    // FIXED_ARCHI flag outweighs them and just the trigger card remains.
    INSTANTIATE_TEST_SUITE_P (Models, XImportCardsTest, testing::Values (
        // The default Dante card at its own size; fixed modules take no trigger card.
        XCardCase { C_defaultDanteModelID, "network card 65525 31 32" },
        // A fixed architecture takes no network cards, but its trigger card.
        XCardCase { C_fixedModelID, "card 65520 32 8" }));

    // One way for an import to fail, with what sets it up and what it must leave behind.
    struct XFailureCase
    {
        // Also becomes the suffix of the test name, so it must be unique and made of letters and
        // digits.
        const char* name;
        KorvelObjectID model;
        // Held as a bare pointer, so the text must live as long as the test parameters; this is
        // why the designs below are constants at namespace scope and not temporaries.
        const char* design;       // null: no file
        // When false, the factory is told to make no schematic while the import runs.
        bool schematicMade;
        // The number of the text that the import must put in its message, looked up through
        // XLiteral.
        XLiteralID message;
        const char* schematicLog; // the line the failure leaves, if any
    };

    void PrintTo (const XFailureCase& failure, std::ostream* out)    { *out << failure.name; }

    class XImportFailureTest : public XTaldorDSPDesignFixture,
                               public testing::WithParamInterface<XFailureCase>
    {
    };

    // Every failure reports its message and leaves the device as it was: its schematic, its
    // controller, its associations and the project untouched.
    TEST_P (XImportFailureTest, LeavesTheDeviceAsItWas)
    {
        const auto& failure = GetParam();
        XTaldorDSPDevice* target = device;
        // A device with another model is made for the case and gets an "old" schematic but no
        // controller. The usual device gets a controller first, so that the test can also notice a
        // lost or replaced one.
        if (failure.model != C_cardsModelID)
        {
            target = xaddDevice (failure.model, "Other");
            ASSERT_NE (target, nullptr);
            ASSERT_NE (xaddSchematic (*target, "old"), nullptr);
        }
        else
        {
            xgiveDefaultController();
        }

        // The state is recorded before the import and compared after it. The controller is
        // compared by address, so putting an equal copy in its place would count as a change.
        auto* controller = target->XgetDefaultControlDevice();
        const auto associations = target->XgetAssociatedControlDeviceIDList();
        const StringArray labels = xschematicLabels (*target);
        const int alive = maker.journal->alive;
        project->calls.clear();
        // Set only now: the schematics above are made by the same factory and could not be added
        // once it is switched off.
        maker.none = ! failure.schematicMade;

        const File source = failure.design != nullptr ? xwriteDesign (failure.design) : folder.getChildFile ("absent.xml");
        // Filled beforehand so that the comparison below also shows that a failure replaces the
        // caller's text instead of adding to it.
        String message ("earlier text");
        XLogCapture log;
        EXPECT_FALSE (target->XimportSchematic (source, message));

        EXPECT_EQ (message, XLiteral::XgetString (failure.message));
        EXPECT_EQ (xschematicLabels (*target), labels);
        EXPECT_EQ (target->XgetDefaultControlDevice(), controller);
        EXPECT_EQ (target->XgetAssociatedControlDeviceIDList(), associations);
        EXPECT_TRUE (project->calls.isEmpty()) << project->calls.joinIntoString (", ");
        // A schematic begun for the import must be destroyed when a later step fails; otherwise
        // this count would be one higher.
        EXPECT_EQ (maker.journal->alive, alive);
        if (failure.schematicLog != nullptr)
            EXPECT_EQ (log.XcountLinesContaining (failure.schematicLog), 1) << log.XgetText();
        maker.none = false;
    }

    // The cases below point into these strings, so they must not be modified. Each design differs
    // from a good one in a single respect, so that just one check of the import can reject it: a
    // DSP_TYPE of 0 instead of 1, no schematic element, or a controller that does not read.
    const std::string C_taldorDesign = xdesignText ("DSP_TYPE=\"1\" LABEL=\"new\"").toStdString();
    const std::string C_cabrelonDesign = xdesignText ("DSP_TYPE=\"0\" LABEL=\"new\"").toStdString();
    const std::string C_noSchematicDesign = "<?xml version=\"1.0\"?>\n<KORVEL><KORVEL_HEADER XML_TYPE=\"1\"/></KORVEL>";
    const std::string C_unreadableControllerDesign
        = xdesignText ("DSP_TYPE=\"1\" LABEL=\"new\"", C_unreadableControllerElement).toStdString();

    // Text 260 answers both an absent file and one without a schematic element, 261 a design whose
    // DSP_TYPE does not fit, and 140 the remaining cases. In UnreadableController the schematic
    // element itself is good, so a schematic that reads well must still not replace the old one
    // when the controller after it fails.
    INSTANTIATE_TEST_SUITE_P (Cases, XImportFailureTest, testing::Values (
        XFailureCase { "NoDefinition", C_undefinedModelID, C_taldorDesign.c_str(), true, 140, nullptr },
        XFailureCase { "NoSchematicMade", C_cardsModelID, C_taldorDesign.c_str(), false, 140, nullptr },
        XFailureCase { "NoFile", C_cardsModelID, nullptr, true, 260, nullptr },
        XFailureCase { "NoSchematicElement", C_cardsModelID, C_noSchematicDesign.c_str(), true, 260, nullptr },
        XFailureCase { "CabrelonDesign", C_cardsModelID, C_cabrelonDesign.c_str(), true, 261, nullptr },
        XFailureCase { "UnreadableController", C_cardsModelID, C_unreadableControllerDesign.c_str(), true, 140,
                       "XTaldorDSPDevice::XimportSchematic: Design controller does not read" }),
        [] (const testing::TestParamInfo<XFailureCase>& info) { return std::string (info.param.name); });

    TEST_F (XTaldorDSPDesignFixture, ImportReadsTheDesignsControllerAndPointsItAtTheDevice)
    {
        // The fake project merely records the request to rebuild controllers, so this hook carries
        // it out. That also tests the order: had the import asked before the new controller was in
        // place, the served list checked at the end would not hold it.
        project->onRegenerateControllers = [this] { device->XreGenerateAssociatedControlDeviceObject(); };
        String message;
        ASSERT_TRUE (device->XimportSchematic (xwriteDesign (xdesignText ("DSP_TYPE=\"1\" LABEL=\"new\"", C_controllerElement)),
                                               message)) << message;
        auto* controller = device->XgetDefaultControlDevice();
        ASSERT_NE (controller, nullptr);
        EXPECT_EQ (controller->XgetAccessTimeout(), 30);
        // The controller read from the file belongs to the importing device and is listed under
        // the default controller ID, whatever device the design was exported from.
        EXPECT_EQ (controller->XgetParent(), device);
        EXPECT_EQ (device->XgetAssociatedControlDeviceIDList(), Array<uint16> { XTaldorDSPDevice::C_defaultControlDeviceID });
        // The project rebuilt the served controllers with the new one.
        EXPECT_EQ (device->XgetAssociatedControlDeviceList(), Array<XBaseDevice*> { controller });
    }

    TEST_F (XTaldorDSPDesignFixture, ImportAtAnotherRateKeepsTheDevicesRateAndWarns)
    {
        // The old schematic runs at 96K while the design asks for rate 0. The script makes the
        // check after the rate change fail with a text, so the test can follow that text to the
        // user.
        oldSchematic->state.samplingRate = KorvelDSPSamplingRate96K;
        maker.journal->script.failReValidate = true;
        maker.journal->script.reValidateText = "Module X not supported\n";
        // Answers message boxes and records them; it must exist before the import opens one.
        XModelTest::XScriptedResponder responder;

        String message;
        // Modules that do not fit the kept rate cause a warning, not a failure: the import still
        // returns true.
        ASSERT_TRUE (device->XimportSchematic (xwriteDesign (xdesignText ("DSP_TYPE=\"1\" SAMPLING_RATE=\"0\" LABEL=\"new\"")),
                                               message)) << message;

        auto* schematic = dynamic_cast<FakeSchematicContainer*> (device->XgetSchematic());
        ASSERT_NE (schematic, nullptr);
        EXPECT_EQ (schematic->state.samplingRate, KorvelDSPSamplingRate96K);
        // The rate has to be set first, as resource use and the module check are worked out for
        // the rate in force.
        EXPECT_EQ (xcalls ({ "rate ", "update resource", "revalidate " }),
                   (StringArray { "rate 1", "update resource", "revalidate NO_PROCESSOR" }));
        EXPECT_EQ (responder.texts, StringArray { "Module X not supported\n" });
        EXPECT_EQ (responder.kinds, Array<int> { (int) KorvelMessageBoxWarning });
    }

    TEST_F (XTaldorDSPDesignFixture, ImportAtTheSameRateNeitherRecomputesNorWarns)
    {
        // The check is scripted to fail although it should not be called: if the import did run
        // it, a warning would reach the responder and the test would notice.
        maker.journal->script.failReValidate = true;
        XModelTest::XScriptedResponder responder;
        String message;
        ASSERT_TRUE (device->XimportSchematic (xwriteDesign (xdesignText ("DSP_TYPE=\"1\" LABEL=\"new\"")), message)) << message;
        EXPECT_TRUE (xcalls ({ "rate ", "update resource", "revalidate " }).isEmpty());
        EXPECT_TRUE (responder.texts.isEmpty());
    }

    TEST_F (XTaldorDSPDesignFixture, ImportRecountsTheImportedConfigurations)
    {
        // The fake accepts configurations for the modules in this list alone, so 21 must be in it
        // before the next call can succeed.
        oldSchematic->state.modules = { 21 };
        ASSERT_TRUE (device->Xset3rdPartyControlConfig (0, 21, "Old name"));
        ASSERT_EQ (device->Xget3rdPartyControlConfigCount(), 1u);

        // The design's schematic comes with two configurations of its own (the fake keeps them
        // out of its element, so they are given to the schematic when the factory makes it).
        maker.add (XSchematicContainer::C_schematicContainerObjectID, [j = maker.journal]() -> XBaseObject*
        {
            // Given the same journal as the other fakes, so its calls and its lifetime are counted
            // together with theirs.
            auto* schematic = new FakeSchematicContainer (j);
            schematic->configurations[{ 5, 0 }] = "Level";
            schematic->configurations[{ 5, 1 }] = "Mute";
            return schematic;
        });

        String message;
        ASSERT_TRUE (device->XimportSchematic (xwriteDesign (xdesignText ("DSP_TYPE=\"1\" LABEL=\"new\"")), message)) << message;
        // The count goes from 1 to 2, not 3: the replaced schematic's configuration is dropped and
        // the two imported ones are counted. The registry follows, so "Old name" is free again,
        // while "level" is taken because names are compared without regard to case.
        EXPECT_EQ (device->Xget3rdPartyControlConfigCount(), 2u);
        EXPECT_TRUE (device->Xcheck3rdPartyControlConfigName ("Old name"));
        EXPECT_FALSE (device->Xcheck3rdPartyControlConfigName ("level"));
    }

    //==============================================================================
    // Names of modules and parameters.

    TEST_F (XTaldorDSPDesignFixture, ModuleAndParameterNamesComeFromTheSchematicsModules)
    {
        // Ownership passes to the schematic with XaddChild. The device knows nothing of the module
        // itself and has to find it through the schematic by component ID 21.
        auto* module = new XDesignModule (21, "Mixer 1");
        oldSchematic->XaddChild (module);

        EXPECT_EQ (device->XgetDSPModuleName (21), "Mixer 1");
        // An unknown module or parameter yields an empty name, so a caller cannot tell which of
        // the two was missing.
        EXPECT_EQ (device->XgetDSPModuleName (99), "");
        EXPECT_EQ (device->XgetDSPModuleParamName (21, 3), "GAIN");
        EXPECT_EQ (device->XgetDSPModuleParamName (21, 9), "");
        EXPECT_EQ (device->XgetDSPModuleParamName (99, 3), "");

        // The starting values differ from the expected ones, so the checks below prove that each
        // output was written.
        double minimum = 1, maximum = 1;
        int rawMinimum = 1, rawMaximum = 1;
        String unit ("x");
        ASSERT_TRUE (device->XgetDSPModuleParameterRange (21, 3, minimum, maximum, rawMinimum, rawMaximum, unit));
        EXPECT_EQ (minimum, -20.0);
        EXPECT_EQ (maximum, 40.0);
        EXPECT_EQ (rawMinimum, -20);
        EXPECT_EQ (rawMaximum, 40);
        EXPECT_EQ (unit, "dB");
        EXPECT_FALSE (device->XgetDSPModuleParameterRange (99, 3, minimum, maximum, rawMinimum, rawMaximum, unit));
    }

    TEST_F (XTaldorDSPDesignFixture, WithoutSchematicThereAreNoNames)
    {
        // Without a schematic to search, the names are empty and the range look-up reports false
        // instead of reaching through a null pointer.
        device->XclearContainer();
        double minimum = 0, maximum = 0;
        int rawMinimum = 0, rawMaximum = 0;
        String unit;
        EXPECT_EQ (device->XgetDSPModuleName (21), "");
        EXPECT_EQ (device->XgetDSPModuleParamName (21, 3), "");
        EXPECT_FALSE (device->XgetDSPModuleParameterRange (21, 3, minimum, maximum, rawMinimum, rawMaximum, unit));
    }

    //==============================================================================
    // Presets: every schematic of the device, in child order.

    TEST_F (XTaldorDSPDesignFixture, PresetOperationsReachEverySchematic)
    {
        auto* second = xaddSchematic (*device, "second");
        ASSERT_NE (second, nullptr);

        EXPECT_FALSE (device->XhasPresetDefined (7));
        // Put into the second schematic alone: one schematic that has the preset is enough for the
        // device to report it, so the search may not stop at the first.
        second->presets.insert ({ 7, 0 });
        EXPECT_TRUE (device->XhasPresetDefined (7));

        EXPECT_TRUE (device->XsetCurrentValueToPreset (3));
        EXPECT_TRUE (device->XcopyPresetValues (3, 4));
        EXPECT_TRUE (device->XremovePresetValues (3));
        // With false the values are applied to the schematics; the tests further down cover true,
        // which goes to the processor.
        EXPECT_TRUE (device->XactivateDevicePreset (false, 4));
        Array<XModuleValue*> values;
        EXPECT_TRUE (device->XfillDevicePresetList (values, 4));

        // Each operation appears twice, once per schematic, and finishes with both before the next
        // begins. The list call also carries the device's name, "DSP 1".
        EXPECT_EQ (xcalls ({ "preset " }),
                   (StringArray { "preset store 3", "preset store 3", "preset copy 3 to 4", "preset copy 3 to 4",
                                  "preset remove 3", "preset remove 3", "preset apply 4", "preset apply 4",
                                  "preset list 4 DSP 1", "preset list 4 DSP 1" }));
        // Preset 3 was stored, copied to 4 and then removed; both schematics must still hold 4, so
        // the copy does not depend on its source.
        EXPECT_TRUE (oldSchematic->presets.count ({ 4, 0 }) == 1 && second->presets.count ({ 4, 0 }) == 1);
    }

    TEST_F (XTaldorDSPDesignFixture, TheFirstFailingSchematicFailsThePresetOperation)
    {
        // Just the first schematic is set to fail. The second would succeed, so its missing calls
        // show that the device stops at the first failure: three operations leave three entries,
        // not six.
        oldSchematic->state.failPresetOperations = true;
        ASSERT_NE (xaddSchematic (*device, "second"), nullptr);
        maker.journal->calls.clear();

        EXPECT_FALSE (device->XsetCurrentValueToPreset (3));
        EXPECT_FALSE (device->XcopyPresetValues (3, 4));
        EXPECT_FALSE (device->XremovePresetValues (3));
        EXPECT_EQ (xcalls ({ "preset " }), (StringArray { "preset store 3", "preset copy 3 to 4", "preset remove 3" }));
    }

    TEST_F (XTaldorDSPDesignFixture, WithoutSchematicPresetOperationsSucceedWithNothingDone)
    {
        // With no schematic to visit, an operation has nothing that can fail and returns true,
        // while a question such as XhasPresetDefined finds nothing and returns false.
        device->XclearContainer();
        EXPECT_TRUE (device->XremovePresetValues (3));
        EXPECT_TRUE (device->XsetCurrentValueToPreset (3));
        EXPECT_FALSE (device->XhasPresetDefined (3));
        EXPECT_FALSE (device->Xhas3rdPartyConfigDefined());
    }

    TEST_F (XTaldorDSPDesignFixture, AnOnlinePresetWithoutAProcessorDoesNothing)
    {
        // The device is mapped to no unit. The call still returns true, and the empty journal
        // shows that it does not fall back to applying the preset to the schematics.
        EXPECT_TRUE (device->XactivateDevicePreset (true, 4));
        EXPECT_TRUE (maker.journal->calls.isEmpty());
    }

    TEST_F (XTaldorDSPDesignFixture, AnOnlinePresetIsRecalledByTheMappedProcessor)
    {
        // The proxy is given the address of this record, so the record is declared first and
        // outlives it.
        XTaldorDeviceID record;
        record.XsetDeviceID ((int64) 0x00125A000078ull);
        record.XsetDeviceName ("Rack 9");
        korveltest::Recording<XTaldorDSPDeviceProxy> proxy (&record);
        {
            // The inner scope ends the unit's life before that of the proxy it uses. The mapped
            // device must leave the project within this scope, or it would refer to a destroyed
            // unit until TearDown.
            XTaldorDSPPhysicalDevice unit (&proxy);
            auto* mapped = xaddDevice (C_cardsModelID, "Mapped", &unit);
            ASSERT_NE (mapped, nullptr);
            ASSERT_NE (xaddSchematic (*mapped, "mapped"), nullptr);
            maker.journal->calls.clear();

            EXPECT_TRUE (mapped->XactivateDevicePreset (true, 4));
            // The recall is sent as one proxy command with preset number 4 as its argument, and
            // the schematics are not asked to apply anything.
            EXPECT_EQ (proxy.take (1), StringArray (korveltest::describe ((int) XProxyCommandRecallPreset, { var (4) })));
            EXPECT_TRUE (xcalls ({ "preset " }).isEmpty());

            // The device goes before the unit it is mapped to.
            project->XremoveChild (mapped);
        }
        // The proxy lives on the stack, so the test keeps handling messages until nothing pins it
        // any more; leaving earlier could destroy it while it is still in use.
        EXPECT_TRUE (korveltest::pumpUntil ([&] { return ! proxy.XisPinned(); }, korveltest::C_recordingWaitMs));
    }

    //==============================================================================
    // 3rd-party control configurations: one registry of names and one count per device.

    TEST_F (XTaldorDSPDesignFixture, ConfigurationNamesAreUniqueAcrossTheDevicesModules)
    {
        // Module 23 is left out, so setting a configuration on it further down is refused.
        oldSchematic->state.modules = { 21, 22 };

        EXPECT_TRUE (device->Xcheck3rdPartyControlConfigName ("Gain"));
        EXPECT_TRUE (device->Xset3rdPartyControlConfig (0, 21, "Gain"));
        // True means that the name is free. "gain" and "GAIN" both collide with "Gain", even for
        // another entry and another module, since the registry belongs to the device and ignores
        // case.
        EXPECT_FALSE (device->Xcheck3rdPartyControlConfigName ("gain"));
        EXPECT_FALSE (device->Xset3rdPartyControlConfig (1, 22, "GAIN"));
        EXPECT_TRUE (device->Xset3rdPartyControlConfig (1, 22, "Level"));
        EXPECT_FALSE (device->Xset3rdPartyControlConfig (2, 23, "Mute"));   // no such module
        EXPECT_EQ (device->Xget3rdPartyControlConfigCount(), 2u);
        EXPECT_TRUE (device->Xhas3rdPartyConfigDefined());

        // The count is added to the caller's value, not stored over it: 5 plus the 2
        // configurations gives 7. A caller must therefore initialise the variable, and can sum
        // over several devices.
        unsigned int counted = 5;
        EXPECT_TRUE (device->Xcheck3rdPartyControlConfigCount (counted));
        EXPECT_EQ (counted, 7u);
    }

    TEST_F (XTaldorDSPDesignFixture, RemovingWithModuleZeroRemovesTheEntryFromEveryModule)
    {
        // Entry 4 exists in both modules and entry 5 in module 22, three configurations in total.
        oldSchematic->state.modules = { 21, 22 };
        ASSERT_TRUE (device->Xset3rdPartyControlConfig (4, 21, "Gain"));
        ASSERT_TRUE (device->Xset3rdPartyControlConfig (4, 22, "Level"));
        ASSERT_TRUE (device->Xset3rdPartyControlConfig (5, 22, "Mute"));

        // Module 0 stands for every module, so both configurations of entry 4 go and the count
        // falls from 3 to 1. Their names become free again, while "Mute" under entry 5 stays
        // taken.
        EXPECT_TRUE (device->Xremove3rdPartyControlConfig (4, 0));
        EXPECT_EQ (device->Xget3rdPartyControlConfigCount(), 1u);
        EXPECT_TRUE (device->Xcheck3rdPartyControlConfigName ("Gain"));
        EXPECT_TRUE (device->Xcheck3rdPartyControlConfigName ("Level"));
        EXPECT_FALSE (device->Xcheck3rdPartyControlConfigName ("Mute"));

        // Entry 4 of module 22 went with the call above. Removing it again returns false and must
        // not lower the count, or the next removal would take it below 0.
        EXPECT_FALSE (device->Xremove3rdPartyControlConfig (4, 22));
        EXPECT_TRUE (device->Xremove3rdPartyControlConfig (5, 22));
        EXPECT_EQ (device->Xget3rdPartyControlConfigCount(), 0u);
    }

    TEST_F (XTaldorDSPDesignFixture, TheNameRegistryIsRebuiltFromEverySchematic)
    {
        auto* second = xaddSchematic (*device, "second");
        ASSERT_NE (second, nullptr);
        // Written straight into the fakes, past the device, so its registry does not know these
        // names yet and "Level" still counts as free.
        oldSchematic->configurations[{ 21, 0 }] = "Gain";
        second->configurations[{ 30, 0 }] = "Level";
        EXPECT_TRUE (device->Xcheck3rdPartyControlConfigName ("Level"));

        EXPECT_TRUE (device->Xregenerate3rdPartyControlNameChecker());
        EXPECT_FALSE (device->Xcheck3rdPartyControlConfigName ("gain"));
        EXPECT_FALSE (device->Xcheck3rdPartyControlConfigName ("Level"));

        // The registry does not follow this change until it is rebuilt. A rebuild has to start
        // from an empty registry, since merely adding what it finds would keep "Level" taken.
        second->configurations.clear();
        EXPECT_TRUE (device->Xregenerate3rdPartyControlNameChecker());
        EXPECT_TRUE (device->Xcheck3rdPartyControlConfigName ("Level"));
    }

    TEST_F (XTaldorDSPDesignFixture, TheConfigurationListNumbersEntriesAcrossSchematics)
    {
        auto* second = xaddSchematic (*device, "second");
        ASSERT_NE (second, nullptr);
        oldSchematic->configurations[{ 21, 0 }] = "Gain";
        oldSchematic->configurations[{ 21, 1 }] = "Level";
        second->configurations[{ 30, 0 }] = "Mute";
        maker.journal->calls.clear();

        // The list receives bare pointers that the caller must delete, which is what handing them
        // to the OwnedArray does.
        OwnedArray<XDSP3rdPartyConfigData> owned;
        Array<XDSP3rdPartyConfigData*> list;
        EXPECT_TRUE (device->XfillDevice3rdPartyControlConfigList (list));
        for (auto* entry : list)
            owned.add (entry);

        const String id (device->XgetComponentID());
        EXPECT_EQ (list.size(), 3);
        // The first number is where each schematic starts counting. The first begins at 0 and adds
        // two entries, so the second begins at 2. Restarting at 0 would give two entries the same
        // number.
        EXPECT_EQ (xcalls ({ "3rd party list " }), (StringArray { "3rd party list 0 " + id + " DSP 1", "3rd party list 2 " + id + " DSP 1" }));
    }

    TEST_F (XTaldorDSPDesignFixture, RequestsFromTheModulesReachTheProjectWithTheDevicesID)
    {
        const String id (device->XgetComponentID());
        // The requests below name 77 as the sender. The device must put its own ID in its place,
        // which could not be seen if the two were equal.
        ASSERT_NE (device->XgetComponentID(), 77);
        String name ("Gain");

        // The fake project's answers are scripted so that each result can be traced to it: a
        // refused name and a count of 12 must come back through the device unchanged.
        project->nameAnswer = false;
        project->countAnswer = 12;
        EXPECT_FALSE (device->XpropagateParentCheck3rdPartyControlConfigNameRequest (77, name));
        EXPECT_EQ (device->XpropagateParentCheck3rdPartyControlConfigCountRequest (77), 12);
        EXPECT_TRUE (device->XpropagateParentSet3rdPartyControlConfigRequest (5, 77, 21, name));
        project->removeAnswer = false;
        EXPECT_FALSE (device->XpropagateParentRemove3rdPartyControlConfigRequest (5, 77, 21));

        // Each recorded call has the device's ID where 77 was passed, while the entry 5, the
        // module 21 and the name go through as given.
        EXPECT_EQ (project->calls, (StringArray { "check name " + id + " Gain", "check count " + id, "set 5 " + id + " 21 Gain",
                                                  "remove 5 " + id + " 21" }));
    }
}
