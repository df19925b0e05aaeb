#include "BinaryData.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XIOBoardDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include "support/FakeSchematicContainer.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XXMLReader.h"

#include <gtest/gtest.h>
#include <memory>

// The Taldor DSP processors with real models of the embedded tables (the T8, 701008, and the
// configurable X32, 701018): the card modules their default schematics get, the option cards a
// configurable one takes, and the point labels passed between the device's own points and the
// schematic's card modules.
using namespace korveltest;

namespace
{
    const char* xembeddedTableOrEmpty (const char* name, int& size)
    {
        if (const char* data = BinaryData::getNamedResource (name, size))
            return data;
        static const std::string empty = XCardTest::xtable ({}).toStdString();
        size = (int) empty.size();
        return empty.c_str();
    }

    // A processor whose input points a test lays out.
    class PointedProcessor : public XTaldorDSPDevice
    {
    public:
        PointedProcessor()
        {
            XreMapObjectID (701008);
            XobjectInitialize();
        }

        void addInput (KorvelIOType type)
        {
            auto* point = new XIO();
            point->XgetIOIDPtr().XsetPointType (type);
            point->XgetIOIDPtr().XsetPointBehavior (KorvelIOBehaviorInput);
            point->XgetIOIDPtr().XsetPointIndex (xgetInputPoints().size());
            xgetInputPoints().add (point);
        }

        XIO* input (int index)    { return xgetInputPoints()[index]; }
    };

    class XTaldorDSPDeviceCards : public ::testing::Test
    {
    protected:
        XTaldorDSPDeviceCards()
        {
            XObjectDefinitionLibrary::XsetResourceProvider (&xembeddedTableOrEmpty);
            loaded = XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeConsole);
            XObjectDefinitionLibrary::XsetResourceProvider (nullptr);
        }

        ~XTaldorDSPDeviceCards() override
        {
            device.reset();
            XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries();
        }

        // A T8 as the designer drops it: its points built from the model, then its default schematic.
        XTaldorDSPDevice& makeT8()    { return makeDevice (701008); }

        // A model as the designer drops it.
        XTaldorDSPDevice& makeDevice (KorvelObjectID id)
        {
            device.reset (dynamic_cast<XTaldorDSPDevice*> (XBaseObject::XcreateObject (id, nullptr, nullptr)));
            EXPECT_NE (device, nullptr);
            EXPECT_TRUE (device->XreConstructIOPointsFromDefinition());
            EXPECT_NE (device->XcreateDefaultChild(), nullptr);
            return *device;
        }

        // The card module calls the schematic had (beside its hardware figures, which each
        // rebuild of the points sets again).
        StringArray cardCalls() const
        {
            StringArray cards;
            for (const auto& call : schematics.journal->calls)
                if (call.startsWith ("card ") || call.startsWith ("network card "))
                    cards.add (call);
            return cards;
        }

        static const XIOBoardDefinition* board (const String& name)
        {
            return dynamic_cast<const XIOBoardDefinition*> (XDefinitionLibraryManager::XgetInstance()->XgetDefinition (name).get());
        }

        // A fresh schematic of the same processor kind, read from the element the schematic writes.
        static std::unique_ptr<XSchematicContainer> makeSchematicCopy (XSchematicContainer& schematic)
        {
            const File file = File::createTempFile ("schematic");
            bool written = false;
            {
                FileOutputStream stream (file);
                written = stream.openedOk() && schematic.XupdateXML (&stream, false, false, false);
            }
            String error;
            const auto element = XXMLReader::XparseText (file.loadFileAsString(), error);
            file.deleteFile();
            EXPECT_TRUE (written);
            if (element == nullptr)
                return {};

            std::unique_ptr<XSchematicContainer> copy (dynamic_cast<XSchematicContainer*> (
                XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, nullptr, nullptr)));
            if (copy == nullptr)
                return {};
            copy->XsetDSPDeviceType (schematic.XgetDSPDeviceType(), 1);
            EXPECT_TRUE (copy->XloadXML (element.get()));
            return copy;
        }

        bool loaded = false;
        FakeSchematicMaker schematics;
        std::unique_ptr<XTaldorDSPDevice> device;
    };
}

// The T8 names network logic and network voltage boards: its default schematic gets their card
// modules in slots 33 and 34 with the boards' 64 points, and no card name is unknown.
TEST_F (XTaldorDSPDeviceCards, DefaultSchematicGetsTheTriggerAndNetworkGPIOCards)
{
    ASSERT_TRUE (loaded);
    XLogCapture log;
    makeT8();
    EXPECT_EQ (log.XcountLinesContaining ("Unknown"), 0) << log.XgetText();
    ASSERT_NE (board ("CARD_NETWORK_LOGIC_64x64"), nullptr);

    const auto& calls = schematics.journal->calls;
    EXPECT_TRUE (calls.contains ("resource Taldor_1U_Schematic_xml"));
    EXPECT_TRUE (calls.contains ("panel Cabrelon_16DHW"));
    EXPECT_TRUE (calls.contains ("hardware io 96 1 64 8 64"));
    EXPECT_TRUE (calls.contains ("card 65520 32 8"));
    // The network cards, and no Dante card: the model has a Dante option card (no default one
    // in slot 31).
    EXPECT_EQ (cardCalls(), StringArray ({ "network card 65511 33 64", "network card 65509 34 64", "card 65520 32 8" }));

    // The device's own points of the two cards.
    EXPECT_EQ (device->XgetNumberOfPointForType (KorvelIOTypeNetworkLogic, KorvelIOBehaviorInput), 64);
    EXPECT_EQ (device->XgetNumberOfPointForType (KorvelIOTypeNetworkLogic, KorvelIOBehaviorOutput), 64);
    EXPECT_EQ (device->XgetNumberOfPointForType (KorvelIOTypeNetworkControl, KorvelIOBehaviorInput), 64);
    EXPECT_EQ (device->XgetNumberOfPointForType (KorvelIOTypeNetworkControl, KorvelIOBehaviorOutput), 64);
}

// The same models with the real schematic: every processor model whose template the program
// carries makes its default schematic, with the fixed modules at the model's channel counts, and
// the T8's gets the trigger card and its two network cards.
TEST_F (XTaldorDSPDeviceCards, EveryProcessorModelMakesItsDefaultSchematicWithTheRealClass)
{
    ASSERT_TRUE (loaded);
    schematics.useRealSchematics();
    auto* manager = XDefinitionLibraryManager::XgetInstance();
    StringArray templates;
    for (int id : manager->XgetDefinitionIDList (KorvelDefintionLibraryTaldorDevice))
    {
        const auto found = manager->XgetDefinition ((unsigned int) id);
        const auto* definition = dynamic_cast<const XTaldorDeviceDefinition*> (found.get());
        int size = 0;
        if (definition == nullptr || BinaryData::getNamedResource (definition->XgetChildContainerTemplate().toRawUTF8(), size) == nullptr)
            continue;

        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject ((KorvelObjectID) id, nullptr, nullptr));
        auto* processor = dynamic_cast<XTaldorDSPDevice*> (made.get());
        if (processor == nullptr)
            continue;

        SCOPED_TRACE (definition->XgetDefinitionName() + " " + String (id));
        XLogCapture log;
        EXPECT_TRUE (processor->XreConstructIOPointsFromDefinition());
        auto* schematic = dynamic_cast<XSchematicContainer*> (processor->XcreateDefaultChild());
        ASSERT_NE (schematic, nullptr) << log.XgetText();
        EXPECT_EQ (dynamic_cast<FakeSchematicContainer*> (schematic), nullptr);
        EXPECT_EQ (processor->XgetSchematic(), schematic);
        EXPECT_EQ ((int) schematic->XgetDSPDeviceType(), (int) definition->XgetKorvelDSPDeviceType());
        ASSERT_NE (schematic->XgetHardwareModule(), nullptr);
        EXPECT_EQ (schematic->XgetHardwareModule()->XgetNumberOfInGroup(), (int) definition->XgetMaxHWChannel());
        ASSERT_NE (schematic->XgetCPUModule(), nullptr);
        EXPECT_EQ (schematic->XgetCPUModule()->XgetNumberOfInGroup(), (int) definition->XgetMaxCPUChannel());
        templates.addIfNotAlreadyThere (definition->XgetChildContainerTemplate());
    }

    // Every template of the processor family stands behind some model.
    for (const char* name : { "Taldor_1U_Schematic_xml", "Taldor_2U_Schematic_xml", "Taldor_3U_Schematic_xml" })
        EXPECT_TRUE (templates.contains (name)) << templates.joinIntoString (" ");

    // The T8: the cards its model names, in the real schematic.
    auto& t8 = makeT8();
    auto* schematic = t8.XgetSchematic();
    ASSERT_NE (schematic, nullptr);
    struct XCard { int slot; KorvelObjectID module; int points; };
    for (const auto& card : { XCard { 32, 65520, 8 }, XCard { 33, 65511, 64 }, XCard { 34, 65509, 64 } })
    {
        KorvelObjectID module = 0;
        bool input = false;
        int points = 0, x = 0, y = 0;
        EXPECT_TRUE (schematic->XgetCardModuleDetail (card.slot, module, input, points, x, y)) << card.slot;
        EXPECT_EQ (module, card.module) << card.slot;
        EXPECT_EQ (points, card.points) << card.slot;
    }
}

// Names are unique within a schematic, as its reader makes them: the T8's default schematic
// holds no two blocks of one name (its network logic cards included, also once they are placed
// again), and reads back, as the project's reopen reads it, with every name as it was made.
TEST_F (XTaldorDSPDeviceCards, DefaultSchematicNamesAreUniqueAndReadBackTheSame)
{
    ASSERT_TRUE (loaded);
    schematics.useRealSchematics();
    auto* schematic = makeT8().XgetSchematic();
    ASSERT_NE (schematic, nullptr);
    // The network logic card pair placed again with another point count, as when the model's
    // count is brought into its board's range while the default schematic is made: the cards
    // stay and take their slot's names again.
    ASSERT_TRUE (schematic->XreplaceNetworkCardModuleToSchematic (65511, 33, 32));

    StringArray names;
    for (auto* child : schematic->XgetAllChildrenArray())
        if (auto* named = dynamic_cast<XNamedComponent*> (child))
            names.add (named->XgetComponentName());
    StringArray unique (names);
    unique.removeDuplicates (false);
    EXPECT_EQ (unique.size(), names.size()) << names.joinIntoString (", ");
    EXPECT_TRUE (names.contains ("Network Logic")) << names.joinIntoString (", ");

    auto copy = makeSchematicCopy (*schematic);
    ASSERT_NE (copy, nullptr);
    StringArray read;
    for (auto* child : copy->XgetAllChildrenArray())
        if (auto* named = dynamic_cast<XNamedComponent*> (child))
            read.add (named->XgetComponentName());
    EXPECT_EQ (read.joinIntoString (", "), names.joinIntoString (", "));
}

// The configurable X32 (701018): each option card its slots offer goes into a slot by the
// description the card choice shows, gives the device its points and puts the card's module
// into the schematic; a card that a unit reports goes in by its board ID.
TEST_F (XTaldorDSPDeviceCards, ConfigurableProcessorTakesEveryOfferedCard)
{
    ASSERT_TRUE (loaded);
    XLogCapture log;
    auto& x32 = makeDevice (701018);
    EXPECT_EQ (log.XcountLinesContaining ("Unknown"), 0) << log.XgetText();
    ASSERT_NE (x32.XgetNetworkLogicCard(), nullptr);
    ASSERT_NE (x32.XgetNetworkControlCard(), nullptr);
    EXPECT_EQ (x32.XgetNetworkLogicPointCount(), 64);
    EXPECT_EQ (x32.XgetNetworkControlPointCount(), 64);

    struct XCase { const char* description; KorvelObjectID board; int module, points; KorvelIOType type; KorvelIOBehavior behaviour; };
    const XCase cases[] = {
        { "Analog Input 2 Channel", 600117, 65527, 2, KorvelIOTypeSystemAudio, KorvelIOBehaviorInput },
        { "Analog Output 2 Channel", 600118, 65526, 2, KorvelIOTypeSystemAudio, KorvelIOBehaviorOutput },
        { "AES/EBU Input 2 Channel", 600119, 65515, 2, KorvelIOTypeSystemAudio, KorvelIOBehaviorInput },
        { "AES/EBU Output 2 Channel", 600120, 65514, 2, KorvelIOTypeSystemAudio, KorvelIOBehaviorOutput },
        { "USB Audio Input 2 Channel", 600109, 65513, 2, KorvelIOTypeSystemAudio, KorvelIOBehaviorInput },
        { "USB Audio Output 2 Channel", 600127, 65512, 2, KorvelIOTypeSystemAudio, KorvelIOBehaviorOutput },
        { "Logic Input 4 Channel", 600121, 65523, 4, KorvelIOTypeSystemLogic, KorvelIOBehaviorInput },
        { "Control Input 4 Channel", 600129, 65521, 4, KorvelIOTypeSystemControl, KorvelIOBehaviorInput },
        { "Logic Output 4 Channel", 600105, 65522, 4, KorvelIOTypeSystemLogic, KorvelIOBehaviorOutput },
        { "Relay Output 4 Channel", 600130, 65505, 4, KorvelIOTypeSystemLogic, KorvelIOBehaviorOutput },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        const int before = x32.XgetNumberOfPointForType (c.type, c.behaviour);
        schematics.journal->calls.clear();
        ASSERT_TRUE (x32.XupdateCardSlotFromCardDescription (3, c.description));
        EXPECT_EQ (x32.XgetOptionCardID (3), c.board);
        EXPECT_EQ (x32.XgetOptionCardDescription (3), c.description);
        EXPECT_EQ (cardCalls(), StringArray ("card " + String (c.module) + " 4 " + String (c.points)));
        EXPECT_EQ (x32.XgetNumberOfPointForType (c.type, c.behaviour), before + c.points);

        // Emptied again, and then the same card by the board ID a unit reports for it.
        ASSERT_TRUE (x32.XupdateCardSlotFromCardID (3, XCardConnectivityComponent::C_noCard));
        EXPECT_EQ (x32.XgetNumberOfPointForType (c.type, c.behaviour), before);
        ASSERT_TRUE (x32.XupdateCardSlotFromCardID (3, c.board));
        EXPECT_EQ (x32.XgetOptionCardID (3), c.board);
        EXPECT_EQ (x32.XgetNumberOfPointForType (c.type, c.behaviour), before + c.points);
        ASSERT_TRUE (x32.XupdateCardSlotFromCardID (3, XCardConnectivityComponent::C_noCard));
    }
}

TEST_F (XTaldorDSPDeviceCards, PointLabelsPassBetweenTheDeviceAndTheSchematicCards)
{
    ASSERT_TRUE (loaded);
    // A T8 with points of its own: two network points, then three audio inputs and a logic input.
    PointedProcessor t8;
    t8.addInput (KorvelIOTypeSystemEthernet);
    t8.addInput (KorvelIOTypeSystemAudio);
    t8.addInput (KorvelIOTypeSystemLogic);
    t8.addInput (KorvelIOTypeSystemAudio);
    t8.addInput (KorvelIOTypeSystemAudio);
    t8.XaddChild (XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, &t8, nullptr));
    auto* third = t8.input (4);

    // A point of the schematic's card names the device point by type, behaviour and ordinal.
    XIO schematicPoint;
    schematicPoint.XgetIOIDPtr().XsetPointType (KorvelIOTypeSystemAudio);
    schematicPoint.XgetIOIDPtr().XsetPointBehavior (KorvelIOBehaviorInput);
    schematicPoint.XgetIOIDPtr().XsetPointIndex (2);
    String label ("Lectern");
    EXPECT_TRUE (t8.XtriggerConnectivityComponentLabelChange (false, &schematicPoint, nullptr, true, label));
    EXPECT_EQ (third->XgetPointLabel(), "Lectern");

    // By position in the list instead.
    String other ("Logic");
    EXPECT_TRUE (t8.XtriggerConnectivityComponentLabelChange (false, &schematicPoint, nullptr, false, other));
    EXPECT_EQ (t8.input (2)->XgetPointLabel(), "Logic");

    // Out of range, or an input-output behaviour: nothing.
    schematicPoint.XgetIOIDPtr().XsetPointIndex (3);
    EXPECT_FALSE (t8.XtriggerConnectivityComponentLabelChange (false, &schematicPoint, nullptr, true, label));
    schematicPoint.XgetIOIDPtr().XsetPointIndex (5);
    EXPECT_FALSE (t8.XtriggerConnectivityComponentLabelChange (false, &schematicPoint, nullptr, false, label));
    schematicPoint.XgetIOIDPtr().XsetPointBehavior (KorvelIOBehaviorInOut);
    schematicPoint.XgetIOIDPtr().XsetPointIndex (0);
    EXPECT_FALSE (t8.XtriggerConnectivityComponentLabelChange (false, &schematicPoint, nullptr, true, label));

    // A device point's new label goes to the card point of the same ordinal in the schematic.
    schematics.journal->calls.clear();
    String mic ("Mic 3");
    EXPECT_TRUE (t8.XtriggerConnectivityComponentPostLabelChangeProcessing (false, third, nullptr, mic));
    EXPECT_EQ (schematics.journal->calls, StringArray ("card label " + String ((int) KorvelIOTypeSystemAudio) + " 0 2 Mic 3"));
}
