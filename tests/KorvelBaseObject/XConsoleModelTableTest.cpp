/*
 * Checks the embedded table of console device models through the library manager singleton. The
 * fixture's definitions member loads the tables, so both tests assert its loaded flag before they
 * ask the manager for anything. One test walks the whole ID range and checks IDs, names, look-ups
 * and images; the other runs once per compile type, collects the models of that type and checks
 * the fields that its shape needs.
 */
#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCabrelonDeviceDefinition.h"
#include "BinaryData.h"
#include <set>
#include <string>
#include <vector>

// The console device models: the designer's library mode loads their embedded table, and every
// shape a console can take has models among them.
namespace
{
    using namespace XDefinitionTest;

    // Both ends are inclusive and the range has no gaps, so 200000 to 200238 stands for 239
    // models. A model added to the table outside these bounds fails the first test until the
    // constants move with it.
    constexpr int C_firstConsoleID = 200000;
    constexpr int C_lastConsoleID = 200238;

    struct XConsoleTableTest : public ::testing::Test
    {
        // The designer's library mode over the program's embedded tables.
        XCardTest::XEmbeddedDefinitions definitions;

        static XDefinitionLibraryManager& xmanager()    { return *XDefinitionLibraryManager::XgetInstance(); }

        // The console definitions of one compile type, by ID.
        std::vector<XCabrelonDeviceDefinition::Ptr> xmodelsOfType (int compileType)
        {
            std::vector<XCabrelonDeviceDefinition::Ptr> models;
            // An ID without a definition is passed over here without a failure; the test of the
            // whole range is the one that reports a gap.
            for (int id = C_firstConsoleID; id <= C_lastConsoleID; ++id)
                if (auto definition = xmanager().XgetCabrelonDeviceDefinition ((unsigned int) id))
                    if (definition->XgetCompileType() == compileType)
                        models.push_back (definition);
            return models;
        }

        static bool xisEmbedded (const String& resource)
        {
            // An empty name is turned down before the look-up, and a resource that exists but
            // holds no bytes does not count as embedded.
            int size = 0;
            return resource.isNotEmpty() && BinaryData::getNamedResource (resource.toRawUTF8(), size) != nullptr && size > 0;
        }
    };
}

TEST_F (XConsoleTableTest, ConsoleModeLoadsEveryConsoleModelAndNoOther)
{
    ASSERT_TRUE (definitions.loaded);

    const auto ids = xmanager().XgetDefinitionIDList (KorvelDefintionLibraryCabrelonDevice);
    // The count and the bounds alone would accept a list with one ID twice and another absent; the
    // loop below closes that hole by asking for each ID in turn.
    EXPECT_EQ (ids.size(), C_lastConsoleID - C_firstConsoleID + 1);
    for (int id : ids)
    {
        EXPECT_GE (id, C_firstConsoleID);
        EXPECT_LE (id, C_lastConsoleID);
    }

    std::set<String> names;
    for (int id = C_firstConsoleID; id <= C_lastConsoleID; ++id)
    {
        auto definition = xmanager().XgetCabrelonDeviceDefinition ((unsigned int) id);
        ASSERT_NE (definition, nullptr) << id;
        // The second part of what insert returns is false when the set already holds the name.
        EXPECT_TRUE (names.insert (definition->XgetDefinitionName()).second) << "name used twice: " << definition->XgetDefinitionName();
        // A look-up by the model's name finds the model itself, not a row of another table.
        auto byName = xmanager().XgetDefinition (definition->XgetDefinitionName());
        ASSERT_NE (byName, nullptr) << id;
        EXPECT_EQ ((int) byName->XgetDefinitionID(), id);
        EXPECT_TRUE (xisEmbedded (definition->XgetDefinitionImageFile())) << id << " " << definition->XgetDefinitionImageFile();
    }
}

class XConsoleCompileTypeTest : public XConsoleTableTest, public ::testing::WithParamInterface<int> {};

TEST_P (XConsoleCompileTypeTest, ModelsOfTheTypeExistAndCarryWhatTheirShapeReads)
{
    ASSERT_TRUE (definitions.loaded);
    const int type = GetParam();
    const auto models = xmodelsOfType (type);
    // Without this, a type that has lost all its models would pass, as the loop below would have
    // nothing to check.
    ASSERT_FALSE (models.empty()) << "no console model of compile type " << type;

    for (const auto& model : models)
    {
        const String name = model->XgetDefinitionName();
        switch (type)
        {
            case 1:   // a processor: its schematic template, points matching its counts, a plain DSP type
                EXPECT_TRUE (xisEmbedded (model->XgetChildContainerTemplate())) << name;
                EXPECT_EQ (model->XgetKorvelDSPDeviceType(), 0) << name;
                // The sum is tested so that a model with only inputs or only outputs still passes.
                EXPECT_GT (model->XgetNumIn() + model->XgetNumOut(), 0) << name;
                // The last argument of XgetDimension picks the direction, 0 for in and 1 for out.
                // The middle one goes with the kind of count: 4 for the plain ones, 2 for network
                // and 5 for logic.
                EXPECT_EQ (model->XgetDimension (0, 4, 0), model->XgetNumIn()) << name;
                EXPECT_EQ (model->XgetDimension (0, 4, 1), model->XgetNumOut()) << name;
                EXPECT_EQ (model->XgetDimension (0, 2, 0), model->XgetNumNetworkIn()) << name;
                EXPECT_EQ (model->XgetDimension (0, 2, 1), model->XgetNumNetworkOut()) << name;
                EXPECT_EQ (model->XgetDimension (0, 5, 0), model->XgetNumLogicIn()) << name;
                EXPECT_EQ (model->XgetDimension (0, 5, 1), model->XgetNumLogicOut()) << name;
                EXPECT_GT (model->XgetDeviceMIPs(), 0u) << name;
                EXPECT_FALSE (model->XgetHWPanelName().isEmpty()) << name;
                break;
            case 3:   // a mini panel: its panel template
                EXPECT_TRUE (xisEmbedded (model->XgetChildContainerTemplate())) << name;
                break;
            default:  // the other shapes make their children without a template
                EXPECT_TRUE (model->XgetChildContainerTemplate().isEmpty()) << name;
                break;
        }
    }
}

// The end of Range is exclusive, so the types run from 0 to 7 and the cases are named Type0 to
// Type7.
INSTANTIATE_TEST_SUITE_P (EveryCompileType, XConsoleCompileTypeTest, ::testing::Range (0, 8),
                          [] (const ::testing::TestParamInfo<int>& info) { return "Type" + std::to_string (info.param); });
