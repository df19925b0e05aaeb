#include "BinaryData.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XIOBoardDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include "support/FakeSchematicContainer.h"

#include <gtest/gtest.h>
#include <memory>

// The Taldor DSP processor with a real model of the embedded tables (the T8, 701008): the card
// modules its default schematic gets, and the point labels it passes between its own points and
// the schematic's card modules.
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
        XTaldorDSPDevice& makeT8()
        {
            device.reset (dynamic_cast<XTaldorDSPDevice*> (XBaseObject::XcreateObject (701008, nullptr, nullptr)));
            EXPECT_NE (device, nullptr);
            EXPECT_TRUE (device->XreConstructIOPointsFromDefinition());
            EXPECT_NE (device->XcreateDefaultChild(), nullptr);
            return *device;
        }

        static const XIOBoardDefinition* board (const String& name)
        {
            return dynamic_cast<const XIOBoardDefinition*> (XDefinitionLibraryManager::XgetInstance()->XgetDefinition (name).get());
        }

        bool loaded = false;
        FakeSchematicMaker schematics;
        std::unique_ptr<XTaldorDSPDevice> device;
    };
}

// The embedded tables define no network logic or network voltage board (the T8 names them): the
// schematic then gets no card in slots 33 and 34, as for any card name that names no board.
TEST_F (XTaldorDSPDeviceCards, DefaultSchematicGetsTheTriggerCardAndNoUnknownBoard)
{
    ASSERT_TRUE (loaded);
    makeT8();
    EXPECT_EQ (board ("CARD_NETWORK_LOGIC_64x64"), nullptr);

    const auto& calls = schematics.journal->calls;
    EXPECT_TRUE (calls.contains ("resource Taldor_1U_Schematic_xml"));
    EXPECT_TRUE (calls.contains ("panel Cabrelon_16DHW"));
    EXPECT_TRUE (calls.contains ("hardware io 96 1 64 8 64"));
    EXPECT_TRUE (calls.contains ("card 65520 32 8"));
    // No network card: the model has a Dante option card (no default one in slot 31) and its
    // network GPIO boards are unknown.
    for (const auto& call : calls)
        EXPECT_FALSE (call.startsWith ("network card")) << call;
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
