#include "XCardTestSupport.h"
#include "XModelTestClasses.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelDataModel/KorvelDevice/XTaldorQvdIODevice.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelID/XLogCapture.h"
#include "support/FakeSchematicContainer.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace
{
    using korveltest::FakeSchematicContainer;

    constexpr KorvelObjectID C_wallPlateIDs[] = { 701023, 701025, 701028, 701030 };
    constexpr KorvelObjectID C_openPlateID = 701023;       // a model whose architecture is not fixed
    constexpr KorvelObjectID C_fixedPlateID = 701025;      // a fixed architecture, as the shipped plates have
    constexpr KorvelObjectID C_noTemplatePlateID = 701028; // names no schematic template
    constexpr KorvelObjectID C_danteOptionPlateID = 701030; // its Dante card is an option, not a default

    // Every model offers network GPIO and preset triggers (the latter by default): a processor
    // would place their cards, a wall plate never does.
    const char* const C_plates =
        "<DEFINITION ID=\"701023\" NAME=\"QVD-IO-XLR\" MASTER_IO_CARD=\"MASTER_CFG\" CHILD=\"plate_schematic_xml\" DSP_D_TYPE=\"1\" "
        "HW_PANEL_NAME=\"PLATE\" DANTE_DEFAULT_TYPE=\"DANTE_64 DANTE_16_96K\" NETWORK_GPIO_AVAILABLE=\"TRUE\" "
        "NETWORK_LOGIC_TYPE=\"NET_LOGIC\" NETWORK_VOLTAGE_TYPE=\"NET_CONTROL\"/>"
        "<DEFINITION ID=\"701025\" NAME=\"QVD-IO-USB\" MASTER_IO_CARD=\"MASTER_CFG\" CHILD=\"plate_schematic_xml\" DSP_D_TYPE=\"1\" "
        "DANTE_DEFAULT_TYPE=\"DANTE_64 DANTE_16_96K\" FIXED_ARCHI=\"TRUE\" NETWORK_GPIO_AVAILABLE=\"TRUE\" "
        "NETWORK_LOGIC_TYPE=\"NET_LOGIC\" NETWORK_VOLTAGE_TYPE=\"NET_CONTROL\"/>"
        "<DEFINITION ID=\"701028\" NAME=\"QVD-IO-BT\" MASTER_IO_CARD=\"MASTER_CFG\" CHILD=\"\" DSP_D_TYPE=\"1\"/>"
        "<DEFINITION ID=\"701030\" NAME=\"DELFA-AMP\" MASTER_IO_CARD=\"MASTER_CFG\" CHILD=\"plate_schematic_xml\" DSP_D_TYPE=\"1\" "
        "DANTE_OPTION_AVAILABLE=\"TRUE\" DANTE_TYPE=\"DANTE_64\" NETWORK_GPIO_AVAILABLE=\"TRUE\" "
        "NETWORK_LOGIC_TYPE=\"NET_LOGIC\" NETWORK_VOLTAGE_TYPE=\"NET_CONTROL\"/>";

    const char* xprovide (const char* name, int& size)
    {
        static const std::map<std::string, std::string> tables {
            { "KorvelIOBoardConf_xml", XCardTest::xtable (XCardTest::C_boards).toStdString() },
            { "KorvelTaldorDeviceComponentConf_xml", XCardTest::xtable (C_plates).toStdString() },
        };
        return XCardTest::xprovideFrom (tables, name, size);
    }

    class XTaldorQvdIODeviceTest : public testing::Test
    {
    protected:
        void SetUp() override       { ASSERT_TRUE (XCardTest::xloadLibrariesQuietly (&xprovide)); }
        void TearDown() override    { XCardTest::xunloadLibraries(); }

        static std::unique_ptr<XTaldorQvdIODevice> xmakePlate (KorvelObjectID id)
        {
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, nullptr, nullptr));
            std::unique_ptr<XTaldorQvdIODevice> plate (dynamic_cast<XTaldorQvdIODevice*> (made.get()));
            EXPECT_NE (plate, nullptr) << id;
            if (plate != nullptr)
                made.release();
            return plate;
        }

        // The calls the default schematic heard that place a card module.
        static StringArray xcardCalls (const StringArray& calls)
        {
            StringArray cards;
            for (const auto& call : calls)
                if (call.startsWith ("card ") || call.startsWith ("network card "))
                    cards.add (call);
            return cards;
        }

        korveltest::FakeSchematicMaker schematics;
    };
}

TEST_F (XTaldorQvdIODeviceTest, EveryWallPlateModelMakesAWallPlateThatComesBackAsOne)
{
    for (const auto id : C_wallPlateIDs)
    {
        SCOPED_TRACE (id);
        auto plate = xmakePlate (id);
        ASSERT_NE (plate, nullptr);
        plate->XsetName ("Plate " + String (id));
        plate->XaddChild (XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, plate.get(), nullptr));

        const File file (File::createTempFile ("plate"));
        {
            FileOutputStream stream (file);
            ASSERT_TRUE (plate->XupdateXML (&stream, true, false, false));
        }
        String error;
        auto element = XXMLReader::XparseText (file.loadFileAsString().trim(), error);
        file.deleteFile();
        ASSERT_NE (element, nullptr) << error;
        EXPECT_EQ (element->getTagName(), XTaldorDSPDevice::C_taldorDSPDeviceTag);

        // The factory follows the element's DEF_ID.
        std::unique_ptr<XBaseObject> read (XBaseObject::XcreateObject (XBaseObject::XgetXMLObjectType (element.get()), nullptr, nullptr));
        auto* again = dynamic_cast<XTaldorQvdIODevice*> (read.get());
        ASSERT_NE (again, nullptr);
        ASSERT_TRUE (again->XloadXML (element.get()));
        EXPECT_EQ (again->XgetObjectID(), id);
        EXPECT_EQ (again->XgetComponentName(), "Plate " + String (id));
        EXPECT_NE (again->XgetSchematic(), nullptr);
    }
}

TEST_F (XTaldorQvdIODeviceTest, TheDefaultSchematicGetsTheHardwareAndOnlyTheDanteCard)
{
    struct Row
    {
        const char* name;
        KorvelObjectID id;
        bool danteCardPlaced;
    };
    const Row rows[] = {
        { "architecture not fixed", C_openPlateID, true },
        { "fixed architecture", C_fixedPlateID, false },
        { "Dante card as an option", C_danteOptionPlateID, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        schematics.journal->calls.clear();
        auto plate = xmakePlate (row.id);
        auto* made = dynamic_cast<FakeSchematicContainer*> (plate->XcreateDefaultChild());
        ASSERT_NE (made, nullptr);
        EXPECT_EQ (plate->XgetSchematic(), made);
        EXPECT_EQ (plate->XgetNumberOfChild(), 1);

        const auto& calls = schematics.journal->calls;
        EXPECT_TRUE (calls.contains ("resource plate_schematic_xml"));
        EXPECT_TRUE (calls.contains ("dsp type 1 1")) << calls.joinIntoString (",");

        // No network logic, network control or preset trigger card (slots 33, 34, 32); the
        // default Dante card in slot 31 with its points clamped to the board (the clamp itself
        // passes the card on too).
        const auto cards = xcardCalls (calls);
        EXPECT_EQ (cards.isEmpty(), ! row.danteCardPlaced) << calls.joinIntoString (",");
        for (const auto& card : cards)
            EXPECT_EQ (card, "network card 65524 31 " + String (plate->XgetDantePointCount()));
        if (row.danteCardPlaced)
        {
            EXPECT_GE (plate->XgetDantePointCount(), 8);
            EXPECT_LE (plate->XgetDantePointCount(), 64);
        }
    }
}

TEST_F (XTaldorQvdIODeviceTest, ADefaultSchematicThatCannotBeMadeLeavesNoChild)
{
    struct Row
    {
        const char* name;
        KorvelObjectID id;
        bool failResource;
        bool noSchematic;
    };
    const Row rows[] = {
        { "no template named", C_noTemplatePlateID, false, false },
        { "template does not load", C_openPlateID, true, false },
        { "no schematic made", C_openPlateID, false, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        schematics.journal->script.failResource = row.failResource;
        schematics.none = row.noSchematic;
        auto plate = xmakePlate (row.id);
        const int aliveBefore = schematics.journal->alive;

        XLogCapture log;
        EXPECT_EQ (plate->XcreateDefaultChild(), nullptr);
        EXPECT_EQ (plate->XgetNumberOfChild(), 0);
        // The half-made schematic is not kept.
        EXPECT_EQ (schematics.journal->alive, aliveBefore);
        EXPECT_EQ (log.XcountErrorLines ("XTaldorQvdIODevice::XcreateDefaultChild: Error creating child schematic"), 1);
    }
}

TEST_F (XTaldorQvdIODeviceTest, SystemModulesAreTheHardwareSystemAndCPUModulesOfTheSchematic)
{
    auto plate = xmakePlate (C_openPlateID);
    XDSPCompilableComponent hardware, system, cpu, micPre;
    auto* unset = &micPre;
    XDSPModuleComponent* found[3] = { unset, unset, unset };

    // Without a schematic (no child, or a child 0 that is no schematic): three empty results.
    const auto expectNone = [&]
    {
        std::fill (std::begin (found), std::end (found), unset);
        plate->XgetSystemModules (found[0], found[1], found[2]);
        EXPECT_EQ (found[0], nullptr);
        EXPECT_EQ (found[1], nullptr);
        EXPECT_EQ (found[2], nullptr);
    };
    expectNone();
    auto* leaf = new XModelTest::XTestLeaf();
    plate->XaddChild (leaf);
    expectNone();
    plate->XremoveChild (leaf);

    auto* schematic = new FakeSchematicContainer (schematics.journal);
    schematic->micPreModule = &micPre;
    schematic->hardwareModule = &hardware;
    schematic->systemModule = &system;
    schematic->cpuModule = &cpu;
    plate->XaddChild (schematic);

    plate->XgetSystemModules (found[0], found[1], found[2]);
    EXPECT_EQ (found[0], &hardware);
    EXPECT_EQ (found[1], &system);
    EXPECT_EQ (found[2], &cpu);
}
