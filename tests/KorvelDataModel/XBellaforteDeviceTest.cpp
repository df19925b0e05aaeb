#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelDevice/XBellaforteDSPDevice.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelDataModel/XCompilableStandIn.h"
#include "KorvelDataModel/XDeviceKindTestSupport.h"
#include "KorvelDataModel/XModelTestClasses.h"
#include "KorvelDataModel/XPhysicalDeviceManagerTestSupport.h"
#include "KorvelDataModel/XTestSchematicContainer.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XUtility.h"
#include <gtest/gtest.h>
#include <memory>

namespace XBellaforteDeviceTest
{
    using namespace XDeviceKindTest;
    using korveltest::XTestSchematicContainer;

    constexpr KorvelObjectID C_dspID = 701500;
    constexpr KorvelObjectID C_fixedID = 701501;
    constexpr KorvelObjectID C_schematicID = XSchematicContainer::C_schematicContainerObjectID;
    constexpr uint64 C_unitID = 0x0012345678ABull;
    constexpr uint64 C_otherUnitID = 0x001234567800ull;
    constexpr uint64 C_unknownUnitID = 0x00123456FFFFull;

    const String C_schematicError ("XBellaforteDSPDevice::XcreateDefaultChild: Error creating child schematic");

    // The device element of a Bellaforte DSP device with the given extra attributes.
    String xelement (const String& attributes)
    {
        return "<BELLAFORTE_DSP_DEVICE DEF_ID=\"701500\" NAME=\"Bellaforte\"" + attributes + "></BELLAFORTE_DSP_DEVICE>";
    }

    std::unique_ptr<XBellaforteDSPDevice> xload (const String& text)
    {
        const auto element = XModelTest::xparse (text);
        auto device = element != nullptr ? xcreate<XBellaforteDSPDevice> (XBaseObject::XgetXMLObjectType (element.get())) : nullptr;
        if (device == nullptr || ! device->XloadXML (element.get()))
            return nullptr;
        return device;
    }

    //==============================================================================
    // The mapping, against a registry that knows two units.
    class XBellaforteMappingFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            korveltest::registry::addIP232 (C_unitID, "Bellaforte A");
            korveltest::registry::addIP232 (C_otherUnitID, "Bellaforte B");
            ASSERT_NE (registry->XgetDevice ((int64) C_unitID), nullptr);
            ASSERT_NE (registry->XgetDevice ((int64) C_otherUnitID), nullptr);
        }

        korveltest::registry::RegistryScope registry;
    };

    TEST_F (XBellaforteMappingFixture, MappingAttributesAreWrittenOnlyWhenSet)
    {
        struct Case
        {
            const char* what;
            int64 mappedID;
            const char* controlIP;
            const char* written;
        };
        const Case cases[] = {
            { "nothing set", 0, "", "" },
            { "a unit", (int64) C_unitID, "", " MAPPED_DEVICE_ID=\"78187493547\"" },
            { "a negative ID", -5, "", " MAPPED_DEVICE_ID=\"-5\"" },
            { "a control address", 0, "10.0.0.5", " MAPPED_CONTROL_IP=\"10.0.0.5\"" },
            { "both", -5, "10.0.0.5", " MAPPED_DEVICE_ID=\"-5\" MAPPED_CONTROL_IP=\"10.0.0.5\"" },
        };

        auto plain = xcreate<XBellaforteDSPDevice> (C_dspID);
        ASSERT_NE (plain, nullptr);
        const String plainAttributes = XModelTest::xwriteAttributes (*plain);

        for (const auto& c : cases)
        {
            auto device = xload (xelement ((c.mappedID != 0 ? " MAPPED_DEVICE_ID=\"" + String (c.mappedID) + "\"" : String())
                                           + (String (c.controlIP).isNotEmpty() ? " MAPPED_CONTROL_IP=\"" + String (c.controlIP) + "\"" : String())));
            ASSERT_NE (device, nullptr) << c.what;
            EXPECT_EQ ((int64) device->XgetMappedDeviceID(), c.mappedID) << c.what;
            EXPECT_EQ (device->XgetControlDeviceIP(), String (c.controlIP)) << c.what;

            const String attributes = XModelTest::xwriteAttributes (*device);
            EXPECT_TRUE (attributes.endsWith (c.written)) << c.what << ": " << attributes;
            EXPECT_EQ (attributes.contains ("MAPPED_DEVICE_ID"), c.mappedID != 0) << c.what;
            EXPECT_EQ (attributes.contains ("MAPPED_CONTROL_IP"), String (c.controlIP).isNotEmpty()) << c.what;
        }
        EXPECT_FALSE (plainAttributes.contains ("MAPPED_"));
    }

    TEST_F (XBellaforteMappingFixture, ALoadedDeviceMapsToAPositiveIdTheRegistryKnowsAndIsThenModified)
    {
        struct Case
        {
            const char* what;
            int64 id;
            bool mapped;
        };
        const Case cases[] = {
            { "a known unit", (int64) C_unitID, true },
            { "a unit the registry does not know", (int64) C_unknownUnitID, false },
            { "a negative ID", -(int64) C_unitID, false },
            { "no ID", 0, false },
        };

        for (const auto& c : cases)
        {
            auto device = xload (xelement (c.id != 0 ? " MAPPED_DEVICE_ID=\"" + String (c.id) + "\"" : String()));
            ASSERT_NE (device, nullptr) << c.what;

            EXPECT_EQ (device->XisDeviceMappedAndConnected(), c.mapped) << c.what;
            EXPECT_EQ (device->XisModified(), c.mapped) << c.what;
            EXPECT_EQ ((int64) device->XgetMappedDeviceID(), c.id) << c.what;    // kept, mapped or not
            EXPECT_EQ (device->XgetDevicePhysicalName(), c.mapped ? String ("Bellaforte A") : String()) << c.what;
            EXPECT_EQ (XModelTest::xwriteAttributes (*device).contains (" MAPPED_DEVICE_ID=\"" + String (c.id) + "\""), c.id != 0) << c.what;
        }
    }

    TEST_F (XBellaforteMappingFixture, MappingAndUnmappingMarkTheDeviceModified)
    {
        auto device = xcreate<XBellaforteDSPDevice> (C_dspID);
        ASSERT_NE (device, nullptr);

        // Unmapping an unmapped device still succeeds and marks it.
        EXPECT_TRUE (device->XunMapPhysicalDevice());
        EXPECT_TRUE (device->XisModified());

        device->XsetModifiedState (false);
        EXPECT_TRUE (device->XmapPhysicalDevice ((int64) C_unitID));
        EXPECT_TRUE (device->XisModified());
        EXPECT_TRUE (device->XisDeviceMappedAndConnected());

        // An unknown ID unmaps the device first (marking it) and fails.
        device->XsetModifiedState (false);
        EXPECT_FALSE (device->XmapPhysicalDevice ((int64) C_unknownUnitID));
        EXPECT_TRUE (device->XisModified());
        EXPECT_FALSE (device->XisDeviceMappedAndConnected());
        EXPECT_EQ (device->XgetMappedDeviceID(), 0u);

        // A failure on an unmapped device changes nothing.
        device->XsetModifiedState (false);
        EXPECT_FALSE (device->XmapPhysicalDevice ((int64) C_unknownUnitID));
        EXPECT_FALSE (device->XisModified());
    }

    TEST_F (XBellaforteMappingFixture, ACloneCarriesTheMapping)
    {
        struct Case
        {
            const char* what;
            String source;
            String target;
            bool connected;
        };
        const String known = " MAPPED_DEVICE_ID=\"" + String ((int64) C_unitID) + "\"";
        const String other = " MAPPED_DEVICE_ID=\"" + String ((int64) C_otherUnitID) + "\"";
        const String unknown = " MAPPED_DEVICE_ID=\"" + String ((int64) C_unknownUnitID) + "\"";
        const Case cases[] = {
            { "a mapped device into a fresh one", known + " MAPPED_CONTROL_IP=\"10.0.0.5\"", "", true },
            { "a mapped device into one mapped elsewhere", known, other + " MAPPED_CONTROL_IP=\"10.0.0.9\"", true },
            { "an unmapped device into a mapped one", "", known + " MAPPED_CONTROL_IP=\"10.0.0.9\"", false },
            { "an ID the registry does not know", unknown, "", false },
        };

        for (const auto& c : cases)
        {
            auto source = xload (xelement (c.source));
            auto target = xload (xelement (c.target));
            ASSERT_NE (source, nullptr) << c.what;
            ASSERT_NE (target, nullptr) << c.what;

            source->XobjectClone (target.get(), true);

            EXPECT_EQ (target->XgetMappedDeviceID(), source->XgetMappedDeviceID()) << c.what;
            EXPECT_EQ (target->XisDeviceMappedAndConnected(), c.connected) << c.what;
            EXPECT_EQ (target->XgetDevicePhysicalName(), source->XgetDevicePhysicalName()) << c.what;
            EXPECT_EQ (target->XgetControlDeviceIP(), source->XgetControlDeviceIP()) << c.what;
            EXPECT_EQ (XModelTest::xwriteAttributes (*target), XModelTest::xwriteAttributes (*source)) << c.what;
        }
    }


    TEST_F (XBellaforteMappingFixture, ACloneIntoAnotherKindIsRefusedWithALogLine)
    {
        auto device = xload (xelement (" MAPPED_DEVICE_ID=\"" + String ((int64) C_unitID) + "\""));
        ASSERT_NE (device, nullptr);
        XModelTest::XTestLeaf other;

        XLogCapture log;
        device->XobjectClone (&other, true);
        EXPECT_EQ (log.XcountErrorLines ("XBellaforteBasedDevice::XobjectClone: Invalid object type!"), 1);
        EXPECT_EQ (log.XcountErrorLines ("XBellaforteDSPDevice::XobjectClone: Invalid object type!"), 1);
    }

    TEST_F (XBellaforteMappingFixture, TheFactoryMapsADeviceMadeWithAUnitAtOnce)
    {
        auto* unit = registry->XgetDevice ((int64) C_unitID);
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (C_fixedID, nullptr, unit));
        auto* device = dynamic_cast<XBellaforteDSPDevice*> (made.get());
        ASSERT_NE (device, nullptr);

        EXPECT_TRUE (device->XisDeviceMappedAndConnected());
        EXPECT_EQ (device->XgetMappedDeviceID(), C_unitID);
        EXPECT_FALSE (device->XisModified());
    }

    //==============================================================================
    // The element, the definition and the schematic, with the embedded device definitions and
    // a stand-in schematic.
    class XBellaforteDeviceFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (definitions.loaded);
            XBaseObject::XsetTestObjectMaker ([journal = journal] (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names,
                                                                   bool& ids) -> XBaseObject*
            {
                if (id == C_schematicID)
                    return new XTestSchematicContainer (journal);
                return XModelTest::xmakeTestObject (id, data, gui, names, ids);
            }, { C_schematicID });
        }

        void TearDown() override    { XBaseObject::XsetTestObjectMaker (nullptr); }

        XEmbeddedDeviceDefinitions definitions;
        std::shared_ptr<XTestSchematicContainer::Journal> journal = std::make_shared<XTestSchematicContainer::Journal>();
    };

    // A module that stands for one of a schematic's system modules.
    class XFakeModule : public XCompilableStandIn<XDSPModuleComponent>
    {
    public:
        bool XisValidModule() override    { return true; }
    };

    TEST_F (XBellaforteDeviceFixture, TheElementIsWrittenUnderItsTagAndReadsBack)
    {
        auto device = xcreate<XBellaforteDSPDevice> (C_dspID);
        ASSERT_NE (device, nullptr);
        device->XsetName ("Stage rack");
        device->XsetControlDeviceID ("10.0.0.7");

        const String text = XModelTest::xwriteToText (*device);
        EXPECT_TRUE (text.startsWith ("\n<BELLAFORTE_DSP_DEVICE DEF_ID=\"701500\"")) << text;
        EXPECT_TRUE (text.endsWith ("\n</BELLAFORTE_DSP_DEVICE>")) << text;

        auto copy = xload (text);
        ASSERT_NE (copy, nullptr);
        EXPECT_EQ (copy->XgetComponentName(), String ("Stage rack"));
        EXPECT_EQ (copy->XgetControlDeviceIP(), String ("10.0.0.7"));
        EXPECT_EQ (XModelTest::xwriteToText (*copy), text);
    }

    TEST_F (XBellaforteDeviceFixture, TheControlAddressIsEscapedInTheElementAndReadsBack)
    {
        const String address ("10.0.0.5\" X=\"<&>'");
        auto device = xcreate<XBellaforteDSPDevice> (C_dspID);
        ASSERT_NE (device, nullptr);
        device->XsetControlDeviceID (address);

        const String text = XModelTest::xwriteToText (*device);
        EXPECT_TRUE (text.contains (" MAPPED_CONTROL_IP=\"10.0.0.5&quot; X=&quot;&lt;&amp;&gt;&apos;\"")) << text;

        auto copy = xload (text);
        ASSERT_NE (copy, nullptr);
        EXPECT_EQ (copy->XgetControlDeviceIP(), address);
    }

    TEST_F (XBellaforteDeviceFixture, AWriteThatFailsStopsAtOnce)
    {
        auto device = xcreate<XBellaforteDSPDevice> (C_dspID);
        ASSERT_NE (device, nullptr);
        device->XsetControlDeviceID ("10.0.0.7");

        for (int allowed : { 0, 1, 3 })
        {
            const File file = File::createTempFile ("bellaforte");
            {
                XModelTest::XFailingStream stream (file, allowed);
                EXPECT_FALSE (device->XupdateXML (&stream, false, false, false)) << allowed;
                EXPECT_EQ (stream.attempts, allowed + 1) << allowed;
            }
            file.deleteFile();
        }
    }

    TEST_F (XBellaforteDeviceFixture, TheModelAnswersComeFromATaldorDeviceDefinitionOnly)
    {
        struct Case
        {
            const char* what;
            std::function<void()> file;
            bool configMapping;
            const char* physicalModel;
        };
        const Case cases[] = {
            { "the embedded model", [] {}, false, "" },
            { "a model with configuration mapping",
              [] { xfileDeviceDefinition ("ID=\"701500\" NAME=\"BELLAFORTE_DSP\" CONF_MAP=\"TRUE\" PHYSICAL_MODEL=\"BF-8\""); }, true, "BF-8" },
            { "a definition of another kind",
              [] {
                  const auto element = XDefinitionTest::xparse ("<DEFINITION ID=\"701500\" NAME=\"BELLAFORTE_DSP\" CONF_MAP=\"TRUE\" "
                                                                "PHYSICAL_MODEL=\"BF-8\"/>");
                  XObjectDefinition::Ptr other (new XObjectDefinition());
                  other->XloadXML (element.get());
                  XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries();
                  EXPECT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryContainer, 701500, other));
              },
              false, "" },
            { "no definition", [] { XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries(); }, false, "" },
        };

        for (const auto& c : cases)
        {
            c.file();
            auto device = xcreate<XBellaforteDSPDevice> (C_dspID);
            ASSERT_NE (device, nullptr) << c.what;
            EXPECT_EQ (device->XisSupportConfigMapping(), c.configMapping) << c.what;
            EXPECT_EQ (device->XgetDevicePhysicalModelName(), String (c.physicalModel)) << c.what;
        }
    }

    TEST_F (XBellaforteDeviceFixture, TheProjectIdIsTheComponentId)
    {
        auto device = xcreate<XBellaforteDSPDevice> (C_dspID);
        ASSERT_NE (device, nullptr);
        device->XsetComponentID (17);
        EXPECT_EQ (device->XgetAssociatedDeviceProjectID(), 17);
    }

    //==============================================================================
    TEST_F (XBellaforteDeviceFixture, TheDefaultSchematicFailsWithTheEmbeddedResources)
    {
        // The embedded models name a schematic resource that the program does not carry.
        EXPECT_FALSE (XUtility::XisInternalResource ("Bellaforte_1_Schematic_xml"));
        journal->failResource = true;

        for (KorvelObjectID id : { C_dspID, C_fixedID })
        {
            auto device = xcreate<XBellaforteDSPDevice> (id);
            ASSERT_NE (device, nullptr);

            XLogCapture log;
            EXPECT_EQ (device->XcreateDefaultChild(), nullptr) << id;
            EXPECT_EQ (device->XgetNumberOfChild(), 0) << id;
            EXPECT_EQ (log.XcountErrorLines (C_schematicError), 1) << id;
            EXPECT_EQ (journal->calls.joinIntoString (";"), String ("resource Bellaforte_1_Schematic_xml")) << id;
            EXPECT_EQ (journal->alive, 0) << id;    // the schematic that failed is not kept
            journal->calls.clear();
        }
    }

    TEST_F (XBellaforteDeviceFixture, TheDefaultSchematicIsAddedWhenItsResourceLoads)
    {
        auto device = xcreate<XBellaforteDSPDevice> (C_dspID);
        ASSERT_NE (device, nullptr);

        XLogCapture log;
        auto* schematic = device->XcreateDefaultChild();

        ASSERT_NE (dynamic_cast<XTestSchematicContainer*> (schematic), nullptr);
        EXPECT_EQ (schematic->XgetParent(), device.get());
        ASSERT_EQ (device->XgetNumberOfChild(), 1);
        EXPECT_EQ (device->XgetAllChildrenArray()[0], schematic);
        EXPECT_EQ (journal->calls.joinIntoString (";"), String ("resource Bellaforte_1_Schematic_xml"));
        EXPECT_EQ (log.XcountErrorLines (C_schematicError), 0);
    }

    TEST_F (XBellaforteDeviceFixture, NoSchematicIsAskedForWithoutATemplateOrASchematicClass)
    {
        struct Case
        {
            const char* what;
            std::function<void()> prepare;
        };
        const Case cases[] = {
            { "a model without template", [] { xfileDeviceDefinition ("ID=\"701500\" NAME=\"BELLAFORTE_DSP\""); } },
            { "no schematic class", [] { XBaseObject::XsetTestObjectMaker (&XModelTest::xmakeTestObject); } },
        };

        for (const auto& c : cases)
        {
            c.prepare();
            auto device = xcreate<XBellaforteDSPDevice> (C_dspID);
            ASSERT_NE (device, nullptr) << c.what;

            XLogCapture log;
            EXPECT_EQ (device->XcreateDefaultChild(), nullptr) << c.what;
            EXPECT_EQ (device->XgetNumberOfChild(), 0) << c.what;
            EXPECT_EQ (log.XcountErrorLines (C_schematicError), 1) << c.what;
            EXPECT_TRUE (journal->calls.isEmpty()) << c.what;
            EXPECT_EQ (journal->alive, 0) << c.what;
        }
    }

    TEST_F (XBellaforteDeviceFixture, SystemModulesComeFromASchematicThatIsTheFirstChild)
    {
        XFakeModule micPre, hardware, cpu, system;
        journal->name = "Schematic";
        journal->micPre = &micPre;
        journal->hardware = &hardware;
        journal->cpu = &cpu;
        journal->system = &system;

        auto device = xcreate<XBellaforteDSPDevice> (C_dspID);
        ASSERT_NE (device, nullptr);
        ASSERT_NE (device->XcreateDefaultChild(), nullptr);

        XDSPModuleComponent* modules[3] = {};
        device->XgetSystemModules (modules[0], modules[1], modules[2]);
        EXPECT_EQ (modules[0], &hardware);
        EXPECT_EQ (modules[1], &cpu);
        EXPECT_EQ (modules[2], &system);
    }

    TEST_F (XBellaforteDeviceFixture, SystemModulesAreNullWithoutASchematicAsFirstChild)
    {
        XFakeModule module;
        journal->hardware = journal->cpu = journal->system = &module;

        auto device = xcreate<XBellaforteDSPDevice> (C_dspID);
        ASSERT_NE (device, nullptr);

        for (bool withOtherChild : { false, true })
        {
            if (withOtherChild)
            {
                device->XaddChild (XBaseObject::XcreateObject (XModelTest::C_leafID, device.get(), nullptr));
                ASSERT_NE (device->XcreateDefaultChild(), nullptr);    // a schematic, but not the first child
            }

            XDSPModuleComponent* modules[3] = { &module, &module, &module };
            device->XgetSystemModules (modules[0], modules[1], modules[2]);
            EXPECT_EQ (modules[0], nullptr) << withOtherChild;
            EXPECT_EQ (modules[1], nullptr) << withOtherChild;
            EXPECT_EQ (modules[2], nullptr) << withOtherChild;
        }
    }
}
